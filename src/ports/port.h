#pragma once
// A port is the one installed implementation of an interface that logic code calls when it must reach a
// window or a subsystem it does not own (a message dialog, the indicators, the editor). The program installs
// the real implementation at start-up; tests install recording fakes; until then calls reach the
// interface's null implementation, which answers as a cancelled or empty operation.

template <class Iface>
class Port {
public:
    static Iface& get() { return s_impl ? *s_impl : Iface::nullImpl(); }
    // Installs impl (nullptr restores the null implementation) and returns the previous one.
    static Iface* install(Iface* impl) {
        Iface* old = s_impl;
        s_impl = impl;
        return old;
    }

private:
    static inline Iface* s_impl = nullptr;
};

// Installs an implementation for the lifetime of the guard (tests).
template <class Iface>
class PortGuard {
public:
    explicit PortGuard(Iface* impl) : m_old(Port<Iface>::install(impl)) {}
    ~PortGuard() { Port<Iface>::install(m_old); }
    PortGuard(const PortGuard&) = delete;
    PortGuard& operator=(const PortGuard&) = delete;

private:
    Iface* m_old;
};
