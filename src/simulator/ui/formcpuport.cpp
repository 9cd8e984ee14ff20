#include "simulator/ui/formcpuport.h"

#include "ports/toolwindowhost.h"
#include "simulator/ui/formcpu.h"

FormcpuPort::FormcpuPort(ToolWindowHost& main) : m_main(main) {
    main.registerToolWindow(QStringLiteral("Formcpu"), [](ToolWindowHost& m) { return new Formcpu(m.hostWindow()); });
    m_previous = Port<CpuWindowPort>::install(this);
}

FormcpuPort::~FormcpuPort() { Port<CpuWindowPort>::install(m_previous); }

Formcpu* FormcpuPort::window() { return qobject_cast<Formcpu*>(m_main.toolWindow(QStringLiteral("Formcpu"))); }

QString FormcpuPort::memoryViewStart() {
    Formcpu* w = window();
    return w ? w->memoryViewStart() : QString();
}

QString FormcpuPort::writeAddress() {
    Formcpu* w = window();
    return w ? w->writeAddress() : QString();
}

QString FormcpuPort::writeData() {
    Formcpu* w = window();
    return w ? w->writeData() : QString();
}

QString FormcpuPort::pseudoInput() {
    Formcpu* w = window();
    return w ? w->pseudoInput() : QString();
}

void FormcpuPort::setMemoryView(const QString& text) {
    if (Formcpu* w = window()) w->setMemoryView(text);
}

void FormcpuPort::setRamDump(const QString& text) {
    if (Formcpu* w = window()) w->setRamDump(text);
}

void FormcpuPort::setRegisterLine(const QString& text) {
    if (Formcpu* w = window()) w->setRegisterLine(text);
}

void FormcpuPort::setAssembled(const QString& text) {
    if (Formcpu* w = window()) w->setAssembled(text);
}

void FormcpuPort::setStatus(const QString& text) {
    if (Formcpu* w = window()) w->setStatus(text);
}

void FormcpuPort::setListing(const QString& text) {
    if (Formcpu* w = window()) w->setListing(text);
}

void FormcpuPort::showWindow() {
    if (Formcpu* w = window()) {
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->show();
    }
}
