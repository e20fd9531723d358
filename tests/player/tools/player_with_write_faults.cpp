// The player, with writes failing as on a full disk, for the tests of what a run does then.
// PARLOUR_TEST_WRITE_FAULT="PATH-PART[:SPARED[:STEP]]" fails every STEP (write, sync or close;
// default write) of a file whose path contains PATH-PART, after the first SPARED of them.
#include <cstdlib>
#include <memory>
#include <string>

#include "player/CommandLine.h"
#include "tests/support/WriteFaults.h"

int main(int argc, char** argv) {
    std::unique_ptr<test::WriteFaults> faults;
    if (const char* spec = std::getenv("PARLOUR_TEST_WRITE_FAULT"); spec && *spec) {
        std::string s = spec;
        auto first = s.find(':');
        std::string part = s.substr(0, first);
        int spared = 0;
        std::string step = "write";
        if (first != std::string::npos) {
            auto second = s.find(':', first + 1);
            spared = std::atoi(s.substr(first + 1, second - first - 1).c_str());
            if (second != std::string::npos) step = s.substr(second + 1);
        }
        faults = std::make_unique<test::WriteFaults>(part, test::stepNamed(step), spared);
    }
    return player::runCommandLine(argc, argv);
}
