// The one main of the benchmark binary; each bench file only registers its benchmarks. After the
// usual table it prints the figures that only mean something side by side: the fight frame over
// the bare Box2D loop, what a live shot adds to a frame, and start-up over the bare SDL program.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration && run.iterations > 0) {
                std::string name = run.benchmark_name();
                name = name.substr(0, name.find("/iterations:"));   // the suffixes fixed counts add
                seconds[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        Ratio("FightFrame/0", "FightFrameBox2D/0", 1e6, "us");
        Ratio("FightFrame/1", "FightFrameBox2D/1", 1e6, "us");
        Ratio("Startup/zorvik", "Startup/bare", 1e3, "ms");
        for (const char* n : {"10", "100", "500"}) {
            const std::string name = std::string("Shots/") + n;
            if (Has(name) && Has("FightFrame/0")) {
                const double count = std::stod(n);
                std::printf("%s: %.3f ms a frame, %.2f us a shot over FightFrame/0\n", name.c_str(), seconds[name] * 1e3,
                            (seconds[name] - seconds["FightFrame/0"]) / count * 1e6);
            }
        }
    }

private:
    bool Has(const std::string& name) const { return seconds.count(name) != 0; }

    void Ratio(const std::string& a, const std::string& b, double scale, const char* unit) {
        if (Has(a) && Has(b) && seconds[b] > 0.0) {
            std::printf("%s / %s: %.2f %s / %.2f %s = %.2fx\n", a.c_str(), b.c_str(), seconds[a] * scale, unit,
                        seconds[b] * scale, unit, seconds[a] / seconds[b]);
        }
    }

    std::map<std::string, double> seconds;   // real seconds an iteration, by benchmark name
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
