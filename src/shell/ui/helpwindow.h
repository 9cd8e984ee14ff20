#pragma once
// The program's own help window: the help pages shown in a browser of the program, for a desktop that has no
// program to open them.
#include <QWidget>

class QTextBrowser;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    // Shows a help page (a local file) and brings the window up.
    void showPage(const QString& path);
    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser = nullptr;
};
