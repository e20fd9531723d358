// Makes the stand-in pack from its manifest: make-standins MANIFEST FOLDER [JOBS].
// Run by the build; a second run with nothing changed only checks what is there.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tools/standins/StandInManifest.h"
#include "tools/standins/StandInPack.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s MANIFEST FOLDER [JOBS]\n", argc > 0 ? argv[0] : "make-standins");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const engine::standin::Manifest manifest = engine::standin::Manifest::load(argv[1]);
    if (!manifest.errors().empty()) {
        for (const std::string& e : manifest.errors()) std::fprintf(stderr, "make-standins: %s\n", e.c_str());
        return 1;
    }
    const int jobs = argc == 4 ? std::atoi(argv[3]) : int(std::thread::hardware_concurrency());
    const engine::standin::PackReport report = engine::standin::writePack(manifest, argv[2], jobs > 0 ? std::min(jobs, 8) : 4);
    // Missing sound tools leave those sounds silent; the game still runs, so the build goes on.
    for (const std::string& p : report.problems) std::fprintf(stderr, "make-standins: warning: %s\n", p.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("stand-in pack: %d files made, %d up to date, %d removed in %.2f s\n", report.made, report.kept,
                report.removed, seconds);
    return 0;
}
