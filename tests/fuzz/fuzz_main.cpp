// A libFuzzer target for one entry point, chosen at build time (VARNOK_FUZZ_TARGET, a name of fuzz::targets()).
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzzentries.h"
#include "shell/logicports.h"

namespace {
fuzz::Entry g_entry = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_ALL", "C", 1);
    static QGuiApplication app(*argc, *argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // The load reaches the drawing store, the pseudo-code and the operand lists as in the program.
    static LogicPorts logicPorts;
    fuzz::setUp();
    g_entry = fuzz::entry(QStringLiteral(VARNOK_FUZZ_TARGET));
    return g_entry ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_entry(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
