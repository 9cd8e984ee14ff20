/*
 * Builds the store's test fixture by hand behind a pointer, loads Global.Kvr in its constructor
 * and hands out the core it holds.
 */
#include "globalapp.h"

#include "store/filestest.h"

namespace {

// The store's file test fixture used as a plain object.
class OpenedApp : public FilesTest {
public:
    OpenedApp() { ok = core.Leerarchivo(testenv::fixture(QStringLiteral("globaldata/Global.Kvr"))) == -1; }
    // TestBody is pure virtual in testing::Test, so an empty body is needed to create the object.
    void TestBody() override {}
    Classcore& application() { return core; }
    bool ok = false;
};

}  // namespace

struct GlobalApp::Impl {
    OpenedApp app;
};

GlobalApp::GlobalApp() : d(std::make_unique<Impl>()) {}
GlobalApp::~GlobalApp() = default;
bool GlobalApp::opened() const { return d->app.ok; }
Classcore& GlobalApp::core() { return d->app.application(); }
