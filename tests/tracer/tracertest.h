#pragma once
// Support of the tracer's tests: a surface that records what is drawn, recording windows, a small application
// with inputs, outputs, monitors, commands, set-points and trace records, and rigs that run the plotter and the
// gateway window on the serial link's rig (virtual clock, recording port) with the emulated devices.
#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

#include "common/fakes.h"
#include "peers/gatewaycore.h"
#include "ports/commandhost.h"
#include "ports/filedialogport.h"
#include "seriallink/linkrig.h"
#include "store/classcore.h"
#include "taskeditor/surface.h"
#include "tracer/formplot_logic.h"
#include "tracer/formremoto_logic.h"

namespace tracertest {

class RecordingSurface final : public Surface {
public:
    struct Line {
        double x1, y1, x2, y2;
        qint32 colour;
        int width;
    };
    struct Text {
        double x, y;
        QString text;
    };
    RecordingSurface();
    std::vector<Line> lines;
    std::vector<Text> texts;
    int clears = 0;

protected:
    void doClear(qint32) override;
    void doLine(double x1, double y1, double x2, double y2, qint32 c, int width) override;
    void doBox(const QRectF&, qint32, bool, int) override {}
    void doArc(double, double, double, double, double, double, bool, qint32, int) override {}
    void doText(double x, double y, const QString& text, qint32, bool) override;
};

class RecordingPlotView final : public FormplotView {
public:
    explicit RecordingPlotView(RecordingView& link) : m_link(link) {}
    QStringList calls;
    QStringList portRows() const override { return m_link.mirrorRows; }
    QObject* portBox() override { return &box; }
    void showInFront() override { calls << QStringLiteral("show"); }
    void hideWindow() override { calls << QStringLiteral("hide"); }
    void focusPlot() override { calls << QStringLiteral("focus"); }
    void changed(tracer::PlotControl control, int index) override {
        if (onChange) onChange(control, index);
    }
    QObject box;
    std::function<void(tracer::PlotControl, int)> onChange;

private:
    RecordingView& m_link;
};

class RecordingRemoteView final : public FormremotoView {
public:
    explicit RecordingRemoteView(RecordingView& link) : m_link(link) {}
    QStringList calls;
    QString clipboard;
    int portRow = -1;
    QStringList portRows() const override { return m_link.mirrorRows; }
    int portIndex() const override { return portRow; }
    QObject* portBox() override { return &box; }
    void showInFront() override { calls << QStringLiteral("show"); }
    void hideWindow() override { calls << QStringLiteral("hide"); }
    void popupScanMenu(const QStringList& captions) override { calls << QStringLiteral("menu|") + captions.join('|'); }
    void setClipboard(const QString& text) override { clipboard = text; }
    QObject box;

private:
    RecordingView& m_link;
};

// The main window's menus and the save dialog, recorded.
class FakeHost final : public SilentCommandHost {
public:
    QStringList calls;
    QStringList menuItems;
    void setArrayItems(const QString& array, const QStringList& captions) override {
        calls << QStringLiteral("items|") + array;
        menuItems = captions;
    }
    void popup(const QString& title) override { calls << QStringLiteral("popup|") + title; }
};

class FakeFiles final : public FileDialogPort {
public:
    QStringList calls;
    QString answer;
    QString Dialogoabrir(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString Dialogoguardar(const QString& name, const QString& folder, const QString& filter,
                           const QString& title) override {
        calls << name + '|' + folder + '|' + filter + '|' + title;
        return answer;
    }
};

// An application with eight inputs, eight outputs, three monitors, two commands, two set-points and the trace
// records given (lines "<:TRZnnn>...").
QString application(const QStringList& traceRecords);

// The plotter on the serial link's rig, with the application given, loaded and opened; the emulated controller
// answers on port "ttyUSB0" with slave id 2.
struct PlotRig {
    explicit PlotRig(const QStringList& traceRecords = {});
    ~PlotRig();

    LinkRig link;
    RecordingPlotView view{link.view};
    RecordingSurface plot;
    FakeHost host;
    FakeFiles files;
    Classcore core;
    std::unique_ptr<FormplotLogic> logic;

    ControllerCore& controller() { return link.device(QStringLiteral("ttyUSB0")); }
    // Opens the tracer as the tool controller does; answers the grid list handed back.
    QString open(const QString& list = QString());
    // Opens the controller's port through the tracer's port box.
    void connect();
    // Sets a channel to a grid row (1..) with a format row.
    void channel(int n, int gridRow, int formatRow = 1);
    // Runs "Iniciar" (or another run button) and presses "Parar" after ms of virtual time.
    void runFor(int ms, int button = 0);
    // Modbus frames written to the port (hex), in order.
    QStringList frames() const;

private:
    struct Guards;
    std::unique_ptr<Guards> m_guards;
};

// The gateway window on the serial link's rig; the emulated gateway answers on port "ttyUSB0".
struct GatewayRig {
    GatewayRig();
    ~GatewayRig();

    LinkRig link;
    RecordingRemoteView view{link.view};
    GatewayCore gateway;
    std::unique_ptr<FormremotoLogic> logic;

    // Opens the gateway's port through the window's port box.
    void connectPort();
    // Links the window to the gateway ("Conectar Gateway" confirmed).
    void link_();
    // The lines the gateway served, in order, and clears them.
    QStringList takeLines();

private:
    struct Guards;
    std::unique_ptr<Guards> m_guards;
};

}  // namespace tracertest
