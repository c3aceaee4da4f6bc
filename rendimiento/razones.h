// What the benchmarks share: each figure is printed as a ratio against its peer or bound,
// measured in the same run, so the figures hold on any host however fast.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Keeps every repetition's time, for the ratios, and shows the console only the medians.
class informe final : public benchmark::ConsoleReporter {
  public:
    informe() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& corridas) override {
        std::vector<Run> mostradas;
        for (const Run& r : corridas) {
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                tiempos_[r.run_name.function_name].push_back(r.GetAdjustedCPUTime());
            if (r.repetitions <= 1 || r.aggregate_name == "median") mostradas.push_back(r);
        }
        if (!mostradas.empty()) ConsoleReporter::ReportRuns(mostradas);
    }

    // The median repetition: one preempted by the rest of the host does not move it.
    double mediana(const std::string& nombre) const {
        auto it = tiempos_.find(nombre);
        if (it == tiempos_.end() || it->second.empty()) return 0;
        std::vector<double> t = it->second;
        std::sort(t.begin(), t.end());
        size_t m = t.size() / 2;
        return t.size() % 2 ? t[m] : (t[m - 1] + t[m]) / 2;
    }

  private:
    std::map<std::string, std::vector<double>> tiempos_;
};

struct medida {
    const char* nombre;
    void (*funcion)(benchmark::State&);
};

// Runs the benchmarks on CPU time, their repetitions interleaved at random, so that a build
// running beside them slows each figure and its peer alike.
inline bool mide_todo(int argc, char** argv, const std::vector<medida>& medidas, informe& i) {
    std::vector<char*> args(argv, argv + argc);
    std::string intercalado = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, intercalado.data());
    int n = int(args.size());
    for (const medida& m : medidas)
        benchmark::RegisterBenchmark(m.nombre, m.funcion)->Repetitions(9)->MinTime(0.05);
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return false;
    benchmark::RunSpecifiedBenchmarks(&i);
    benchmark::Shutdown();
    printf("\n");
    return true;
}

inline void imprime_razon(const informe& i, const char* texto, const char* medida, const char* par,
                          const char* meta) {
    double a = i.mediana(medida), b = i.mediana(par);
    if (a <= 0 || b <= 0) return;  // filtered out
    printf("%s: %.2f x%s\n", texto, a / b, meta);
}

// A ratio with its goal, at most `limite` (at least, with `al_menos`), and whether this run
// met it.
inline void imprime_razon_meta(const informe& i, const char* texto, const char* medida,
                               const char* par, double limite, bool al_menos) {
    double a = i.mediana(medida), b = i.mediana(par);
    if (a <= 0 || b <= 0) return;  // filtered out
    double r = a / b;
    bool cumplida = al_menos ? r >= limite : r <= limite;
    printf("%s: %.2f x (goal: %s %g x) %s\n", texto, r, al_menos ? "at least" : "within", limite,
           cumplida ? "met" : "not met");
}
