#include <QGuiApplication>

#include <benchmark/benchmark.h>

// A GUI application (offscreen unless told otherwise) for the benchmarks that draw text, such as the receipt
// image; it lives for the whole run so that the font database is set up once and let go at the end.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
