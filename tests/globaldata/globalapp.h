#pragma once
// The fixture application Global.Kvr opened in a program folder of its own and installed as the program's
// application object, for tests that cannot include the store test headers (the serial link's rig defines the
// same printer of texts).
#include <memory>

class Classcore;

class GlobalApp {
public:
    GlobalApp();
    ~GlobalApp();
    GlobalApp(const GlobalApp&) = delete;
    GlobalApp& operator=(const GlobalApp&) = delete;

    bool opened() const;
    Classcore& core();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
