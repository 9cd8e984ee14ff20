#pragma once
// The gateway configuration window "Módulo Externo de Comunicaciones": five buttons, the port box, the status
// box, the options frame, the parameter grid and the scan and topic table with their in-place edit boxes, over
// the gateway window's logic. A tool window created on first use and afterwards only shown and hidden.
#include <QWidget>

#include <array>
#include <memory>

#include "tracer/formremoto_logic.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class LinkClock;

class Formremoto : public QWidget, public FormremotoView {
    Q_OBJECT
public:
    // The window on a clock that outlives it.
    Formremoto(QWidget* mainWindow, LinkClock& clock);
    ~Formremoto() override;

    FormremotoLogic& logic() { return *m_logic; }
    void Formload() { m_logic->Formload(); }

    QPushButton* commandgate(int index) const { return m_buttons[size_t(index)]; }
    QComboBox* comboport() const { return m_comboport; }
    QTableWidget* parameterGrid() const { return m_parameters; }
    QTableWidget* scanGrid() const { return m_scan; }
    QLineEdit* parameterEdit() const { return m_parameterEdit; }
    QLineEdit* scanEdit() const { return m_scanEdit; }

    // ---- FormremotoView ----
    void changed(gateway::RemoteControl control) override;
    void showInFront() override;
    void hideWindow() override { hide(); }
    void setBusyPointer(bool busy) override;
    QObject* portBox() override;
    QStringList portRows() const override;
    int portIndex() const override;
    void popupScanMenu(const QStringList& captions) override;
    void setClipboard(const QString& text) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void showGrid(QTableWidget* w, const tracer::TextGrid& grid, const QList<int>& widths, bool boldNames);
    void placeEdit(QLineEdit* edit, QTableWidget* grid, const gateway::EditBox& box, bool secret);
    void showScanGrid();

    std::unique_ptr<FormremotoLogic> m_logic;
    bool m_syncing = false;
    std::array<QPushButton*, 5> m_buttons{};
    QComboBox* m_comboport = nullptr;
    QLineEdit* m_status = nullptr;
    QFrame* m_options = nullptr;
    QLabel* m_optionsLabel = nullptr;
    QCheckBox* m_resetCode = nullptr;
    QCheckBox* m_eraseFlash = nullptr;
    QTableWidget* m_parameters = nullptr;
    QLineEdit* m_parameterEdit = nullptr;
    QTableWidget* m_scan = nullptr;
    QLineEdit* m_scanEdit = nullptr;
};
