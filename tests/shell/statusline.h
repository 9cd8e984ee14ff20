#pragma once
// The main window's status line as the tests read it: the text it shows, written through the status indicators.
#include <QString>

#include "shell/indicators.h"

struct StatusLine : IndicatorView {
    QString text;
    void showMark(Mark, qint32, int, const QString&) override {}
    void writeStatus(const QString& t, qint32, qint32, bool) override { text = t; }
    void selectStatus(int, bool) override {}
    void writeTracking(const QString&) override {}
};
