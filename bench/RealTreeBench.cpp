// SearchFolder over folder trees this machine has installed, beside GNU grep
// -r with an address pattern over the same trees (both single-threaded),
// and the ratio of their medians for each tree.
#include "RealTrees.h"

int main(int argc, char** argv)
{
    for (const RealTree& tree : RealTrees())
        RegisterGrepAndSearchFolder(tree);
    return RunPrintingRatios(argc, argv, "Grep");
}
