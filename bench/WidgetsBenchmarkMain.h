#pragma once
// The main of a benchmark whose code needs widgets: an application on the offscreen platform.

#include <QApplication>
#include <QByteArray>
#include <benchmark/benchmark.h>

#define WIDGETS_BENCHMARK_MAIN()                       \
    int main(int argc, char **argv)                    \
    {                                                  \
        qputenv("QT_QPA_PLATFORM", "offscreen");       \
        QApplication app(argc, argv);                  \
        benchmark::Initialize(&argc, argv);            \
        benchmark::RunSpecifiedBenchmarks();           \
        benchmark::Shutdown();                         \
        return 0;                                      \
    }
