// The Windows toolkit: native controls show these sizes legibly as they
// are, and an edit control's text limit is raised by asking for none.
#include "Toolkit.h"

#include <wx/textctrl.h>

void ApplyCompactLook(wxWindow&)
{
}

void RemoveTextLimit(wxTextCtrl& box)
{
    box.SetMaxLength(0);
}
