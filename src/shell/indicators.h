#pragma once
// The modified and needs-compile indicators and the status line, as logic: the two marks' colours are the
// indicators' states, and a view (the main window) shows them as the pictures and tooltips of the save and
// compile buttons and as the one-line status box.
#include <QString>

#include "platform/longwork.h"
#include "ports/indicatorport.h"

// What the main window shows of the indicators.
class IndicatorView {
public:
    enum class Mark { Save, Compile };
    virtual ~IndicatorView() = default;
    // A mark took a colour (blue, green, red); its button shows the picture of the image list and the tooltip.
    virtual void showMark(Mark mark, qint32 colour, int image, const QString& tooltip) = 0;
    // Writes the status line: back colour (0: the button face), boldness, fore colour and text, in this order.
    virtual void writeStatus(const QString& text, qint32 foreColor, qint32 backColor, bool bold) = 0;
    // Selects the first length characters of the status line (0: puts the caret at its start); takeFocus gives
    // the line the input focus so that the selection shows.
    virtual void selectStatus(int length, bool takeFocus) = 0;
    // Writes the tracking box.
    virtual void writeTracking(const QString& text) = 0;
};

class Indicators final : public IndicatorPort {
public:
    // Colours of the marks.
    static constexpr qint32 kModified = 0x80FF80;
    static constexpr qint32 kChanged = 0xFFFF80;
    static constexpr qint32 kClean = 0xE0E0E0;
    // Fore colour of status messages.
    static constexpr qint32 kMessageFore = 0x104000;
    // The control whose enabled state follows the undo ring.
    static const QString& undoButton();

    // view may be nullptr (nothing shown; the states are kept all the same). Not owned.
    explicit Indicators(IndicatorView* view = nullptr) : m_view(view) {}
    void setView(IndicatorView* view) { m_view = view; }

    // The mark follows whether the application differs from what its file held when last read or written:
    // "SAVE" marks unsaved changes (undo -1 also records an undo step, after which an application back at its
    // file's text shows clean), "RESET" turns marking on, empties the undo ring and shows whether the application
    // differs from its file (clean when it has none), "DISABLE" suspends marking, "ENABLE" turns it on again
    // keeping what is shown; any other word ("CLEAR") shows clean. Every call ends by refreshing the undo button.
    void Marcamodificado(const QString& word, int undo) override;
    // -1 while marked; a mark left by changes that brought the application back to its file's text goes first.
    int Estamodificado() override;
    // The same words for the needs-compile indicator, without the undo ring; the indicator shown clean sends
    // "E_SEC" to the command host, shown marked "D_SEC".
    void Marcacompilar(const QString& word) override;
    int Requierecompilar() override { return m_compileColour == kChanged ? -1 : 0; }
    // Mode "MSG": a message of an owner, dropped while the build holds the line ("PRG") or when the owner wrote
    // the last message; any other mode: a progress step, shown as the step counter, ":  " and the label, with a
    // selection that grows with the steps since the last "#n", which starts a run of steps counted from n;
    // "NO_FOCUS" leaves the focus and the selection alone. The counter never goes back: a run started at a count
    // below it goes on counting from it.
    void Muestraprogreso(const QString& text, const QString& mode, const QString& owner) override;
    void Muestraestado(const QString& text, int foreColor, int backColor, bool bold) override;
    void Muestraseguimiento(const QString& text) override;
    void clearMessage(const QString& owner) override;
    void takeBackProgress(const QString& text) override;

    qint32 saveColour() const { return m_saveColour; }
    qint32 compileColour() const { return m_compileColour; }
    int stepCounter() const { return m_step; }
    QString lastOwner() const { return m_lastOwner; }

private:
    void showSave(bool modified);
    void showCompile(bool changed);

    IndicatorView* m_view;
    qint32 m_saveColour = kClean;
    qint32 m_compileColour = kClean;
    int m_saveSuspended = 0;  // -1 while marking is suspended
    int m_compileSuspended = 0;
    int m_step = 0;
    int m_runStart = 0;  // the counter where the run of steps counted from 0 would start
    QString m_label;
    QString m_lastOwner;
    // The line last written, and the last progress step's line.
    QString m_shown;
    QString m_progressLine;
    // The word a refused command was told of a long work goes when the work ends.
    LongWork::Ends m_workEnds{[this](const QString& word) { takeBackProgress(word); }};
};
