// The scanned list rendered into the shown dialog's address box, as
// "Update" renders it, until the toolkit has done what the new text asks of
// it: a line each, or the whole list on one line with a tab or ";" between
// the addresses, for lists of 10,000 and 20,000. Builds for either toolkit;
// needs a display (run it under xvfb-run).
#include "GeneratedData.h"
#include "ShownDialog.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

namespace {

const int kUpdate = 1054;
const int kSeparatorChoice = 1081;
const int kAddressBox = 1042;
const int kShownLabel = 1055;

// The separator choice's items; the custom separator keeps its initial ";".
const int kNewLine = 0;
const int kTab = 1;
const int kCustom = 2;

void ChooseSeparator(ShownDialog& dialog, int separator)
{
    static_cast<wxChoice&>(dialog.Control(kSeparatorChoice)).SetSelection(separator);
}

// Has the dialog hold a scanned list of that many addresses, each once, from
// the one file of a folder of its own. The scan renders it a line each.
void HoldList(ShownDialog& dialog, int count)
{
    static int held = 0;
    if (held == count)
        return;
    std::string text;
    for (const std::string& address : MakeAddresses(static_cast<size_t>(count), 41))
        text += address + " ";
    const GeneratedTree folder("trawlix-address-box-bench", text);
    ChooseSeparator(dialog, kNewLine);
    dialog.Scan(folder.Root());
    held = count;
}

// Each rendering starts from an empty box, as a scan's own does: wxGTK
// leaves the box alone when given the text it holds. What the toolkit does
// later for the text, laying it out and drawing what shows of it, is done
// in the yield that follows.
void BM_Render(benchmark::State& state, int separator)
{
    if (!DialogShown(state))
        return;
    ShownDialog& dialog = Dialog();
    const int count = static_cast<int>(state.range(0));
    HoldList(dialog, count);
    ChooseSeparator(dialog, separator);
    wxTextCtrl& box = static_cast<wxTextCtrl&>(dialog.Control(kAddressBox));
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    for (auto _ : state) {
        state.PauseTiming();
        box.Clear();
        wxTheApp->Yield();
        state.ResumeTiming();
        dialog.Click(kUpdate);
        wxTheApp->Yield();
    }
    state.SetItemsProcessed(state.iterations() * count);
    if (dialog.Control(kShownLabel).GetLabel() != wxString::Format(wxT("Emails: %i"), count))
        state.SkipWithError("the box does not show the whole list");
}

BENCHMARK_CAPTURE(BM_Render, new_line, kNewLine)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Render, tab, kTab)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Render, custom, kCustom)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
