#pragma once
// The CPU simulator window "Simulador": the emulated processor's register line, a view of the emulated memory,
// the firmware's RAM dump, the compiler's relocated listing with a keyboard search, and the panel "Ejecución
// condicional" where the pseudo-code is typed and assembled. Its buttons reach Modulesimula::Comandosimulador.
// The user's close only hides it, and ends a debugging run. The window opens at its designed size and may be made
// smaller or larger: the top row and the register line keep their places, the RAM dump, the memory view, the
// listing and the code panel's boxes follow the window's size. A window narrower than designed takes the search box
// down to the end of the register line's row, the status line to a row of its own and the left column and the
// listing narrower in proportion, then narrows the breakpoint box, the boxes after it and the code panel moving left
// with it. Narrower still, the breakpoint box, the write boxes and the search box take a second row below the
// buttons, the code panel ends the top row and the rest of the window moves down by a row. The window is never
// narrower than its rows, the widest register line and the listing search's key help, nor so low that a panel shows
// fewer than kLeastLines lines.
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Formcpu : public QWidget {
    Q_OBJECT
public:
    explicit Formcpu(QWidget* parent = nullptr);
    ~Formcpu() override;

    static constexpr int kLeastLines = 3;
    // The window's size as designed, without its frame.
    static QSize designedSize();

    // The listing search for a key released in the listing or the search box (event word "KEYUP"; any other word
    // does nothing): Ctrl+F the box's text, Ctrl+B and F3 again, Ctrl+O "ORG", Ctrl+P the word at the caret,
    // Ctrl+U back to the previous find, Ctrl+H the keys.
    void Buscalistado(const QString& word, int key, Qt::KeyboardModifiers modifiers);

    // The boxes the simulator's operations read and write; texts come and go with CR LF line ends.
    QString memoryViewStart() const;
    QString writeAddress() const;
    QString writeData() const;
    QString pseudoInput() const;
    void setMemoryView(const QString& text);
    void setRamDump(const QString& text);
    void setRegisterLine(const QString& text);
    void setAssembled(const QString& text);
    void setStatus(const QString& text);
    void setListing(const QString& text);
    // Empties the boxes that show the processor and its firmware and forgets the finds in the listing; what the user
    // typed stays.
    void clearRun();

    // The button with the given index (0 to 6).
    QPushButton* button(int index) const;
    QFrame* codePanel() const { return m_framesimcod; }
    QLabel* codeLabel() const { return m_labelsimcod; }
    QLineEdit* viewStartBox() const { return m_textsimval; }
    QLineEdit* breakBox() const { return m_textsimbreak; }
    QLineEdit* writeAddressBox() const { return m_textsimwrdir; }
    QLineEdit* writeDataBox() const { return m_textsimwrval; }
    QLineEdit* searchBox() const { return m_textsimbuscar; }
    QLineEdit* statusBox() const { return m_textsimstat; }
    QPlainTextEdit* pseudoBox() const { return m_textpseudo; }
    QPlainTextEdit* assembledBox() const { return m_textsimcod; }
    QPlainTextEdit* registerBox() const { return m_textsimres; }
    QPlainTextEdit* ramBox() const { return m_textvarsim; }
    QPlainTextEdit* memoryBox() const { return m_textsim; }
    QPlainTextEdit* listing() const { return m_listing; }
    // The find history: ":" and a find's position as seven digits per entry, newest first.
    const QString& findHistory() const { return m_history; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* addButton(int index, const QString& caption, QWidget* parent, double left, double top, double width,
                           double height);
    QLineEdit* addBox(const QString& name, const QString& text, const QString& tip, double left, double width,
                      bool centred);
    QPlainTextEdit* addTextBox(const QString& name, QWidget* parent, double left, double top, double width,
                               double height);
    // The code panel 500 twips high (caption and "Ensamble") or 5,400 (the two pseudo-code boxes too), no lower
    // than the listing in a window made lower than designed.
    void openPanel(bool open);
    // Places the top row and the panels below the register line for the window's size.
    void layoutPanels();
    // What a window narrower than designed may take off the breakpoint box's width.
    static int breakShortening();
    // The least width of a window with one top row.
    static int oneRowLeast();
    // The width of a register box that shows the widest register line whole.
    static int registersWidth(const QPlainTextEdit* box);
    // Places the top row's boxes from the breakpoint box on, and the search box and the status line.
    void layoutTopRow();
    void placeStatus();
    // The width of a status line that shows the text whole.
    int statusWidth(const QString& text) const;
    // The gap between the RAM dump and the memory view, which the panels keep.
    static int panelGap();
    // The height a narrow window's status row takes from the panels below it, its gap included.
    static int statusRow();
    // The height of a box that shows kLeastLines lines of its text beside a horizontal scroll bar.
    static int leastHeight(const QPlainTextEdit* box);
    void upperCase(QLineEdit* box);
    // Searches the listing for the text from the caret on; a find is selected.
    void search(const QString& text);
    // Widens the listing's selection backwards to one of `before` and forwards to one of `after`.
    void widenSelection(bool backwards, const QString& before, const QString& after);

    QPushButton* m_buttons[7] = {};
    QLineEdit* m_textsimval = nullptr;
    QLineEdit* m_textsimbreak = nullptr;
    QLineEdit* m_textsimwrdir = nullptr;
    QLineEdit* m_textsimwrval = nullptr;
    QLineEdit* m_textsimbuscar = nullptr;
    QLineEdit* m_textsimstat = nullptr;
    QFrame* m_framesimcod = nullptr;
    QLabel* m_labelsimcod = nullptr;
    QPlainTextEdit* m_textpseudo = nullptr;
    QPlainTextEdit* m_textsimcod = nullptr;
    QPlainTextEdit* m_textsimres = nullptr;
    QPlainTextEdit* m_textvarsim = nullptr;
    QPlainTextEdit* m_textsim = nullptr;
    QPlainTextEdit* m_listing = nullptr;
    bool m_panelOpen = false;
    int m_panelLeft = 0;    // the code panel's left edge
    bool m_narrow = false;  // narrower than designed: the status line has a row of its own
    int m_rowShift = 0;     // with a second top row, how far the rest of the window moves down; 0 with one row
    QString m_searchText;
    QString m_history;
};
