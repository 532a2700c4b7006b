#include "reducer.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace
{
void searchDefaults(benchmark::State &state)
{
    Reducer reducer;
    reducer.calcPower(550, 1500, 100, 1.5, 15, 4, 80, 60);
    reducer.actGearsInput(17, 250, 0.5, 5, 0.5, 250, 5, 14, 25, 35, false);
    for (auto _ : state)
        reducer.calcGears();
}
BENCHMARK(searchDefaults)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
