/*
 * Runs the text window in its four uses: editing a routine, editing a document, showing a build
 * result and showing a listing. An opening method sets the mode and loads the box through
 * Editorfuncional or Editordocumento; Cierratexto later uses that mode to decide what to store.
 * The loaded text is kept so that closing writes to the store only after a real change. While a
 * routine is edited, SELVAR offers names for the letter typed before the caret and ADDVAR puts the
 * chosen one in its place.
 */
#include "shell/formtext_logic.h"

#include "platform/basictext.h"
#include "store/classcore.h"

using namespace txt;

namespace {

// The box works with bare LF. The loaded text is converted the same way, or each unedited text
// would differ from the box and be stored again.
QString boxForm(const QString& text) { return QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")); }

// The box's text with CR LF line ends (a lone CR stays a line end too).
QString storeForm(const QString& text) {
    // Everything is reduced to LF first, so an existing CR LF does not end up with a second CR:
    // "a\r\nb\nc" becomes "a\r\nb\r\nc".
    QString out = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

int fontSize(const QString& option) { return ValInt(Left(option, 2)); }

// A letter starts a name request only at the beginning of the text or after one of these
// characters.
const QString kSeparators = QStringLiteral(" ()=+-*/[]\r\n");

}  // namespace

void FormtextLogic::AdminTxtmenu(const QString& pstrOpcion, int pnumIndex) {
    if (pstrOpcion != QLatin1String("Opciones")) return;
    // The index refers to the captions last shown. One out of range gives an empty text, and
    // ADDVAR then just removes the typed letter and dot.
    Editorfuncional(QStringLiteral("ADDVAR"), m_shown.value(pnumIndex));
}

void FormtextLogic::Cierratexto(int pbolInmediato) {
    // A nonzero argument closes without storing. Build results and listings have no branch, so
    // they are never written back.
    if (pbolInmediato == 0) {
        if (m_mode == QLatin1String("FUNCIONAL")) Editorfuncional(QStringLiteral("FINAL"));
        else if (m_mode == QLatin1String("DOCUMENTO")) Editordocumento(QStringLiteral("FINAL"));
    }
    m_view.hideWindow();
}

void FormtextLogic::Presentacompila(const QString& pstrCadena) {
    m_mode = QStringLiteral("COMPILA");
    const QSize client = m_view.mainClientTwips();
    m_view.Dimensiona(static_cast<int>(client.width() * 0.75), static_cast<int>(client.height() * 0.95), 0);
    m_view.Activarventana(QStringLiteral("Resultado de la Compilación"));
    Editorfuncional(QStringLiteral("INIC"), pstrCadena, QStringLiteral("10;LOCK"));
    m_view.setStatus(QString());
}

QString FormtextLogic::Editatextual(const QString& pstrRutina, const QString& pstrTitulo) {
    m_mode = QStringLiteral("FUNCIONAL");
    m_routine = pstrRutina;
    m_view.Dimensiona(12000, 8000, -1);

    Classcore& c = core();
    const auto list = [&c](const char* format, const char* mode) {
        return c.Listavariables(QLatin1String(format), QLatin1String(mode));
    };
    // Entries are separated by bars and begin with two characters that optionCaptions cuts off.
    // The closing bar yields the empty entry that ends the list.
    m_variables = QStringLiteral("|A:<ARG2>|A:<ARG3>|A:<ARG4>|A:<ARG5>") + QStringLiteral("|X:-|") +
                  list(":SYS", "Tf") + QStringLiteral("|X:-|") + list(":CLK", "T") + QLatin1Char('|') +
                  list(":PLS", "T") + QStringLiteral("|X:-|") + list(":ROM", "T") + QLatin1Char('|') +
                  list(":RDR", "T") + QStringLiteral("|X: |");
    m_functions = QLatin1Char('|') + list(":FUN", "TF");
    m_constants = QLatin1Char('|') + list(":KTE", "Tk");

    m_view.Activarventana(pstrTitulo);
    Editorfuncional(QStringLiteral("INIC"), c.Rutcode(pstrRutina, 0), QStringLiteral("12;UNLOCK"));
    m_view.setStatus(
        QStringLiteral("  Digite \"v.\" Para Agregar Variables, \"k.\" Para Agregar Constantes o \"f.\" "
                       "Para Agregar Funciones."));
    return QString();
}

QString FormtextLogic::Editadocumentos(const QString& pstrTitulo, const QString& pstrDocumento,
                                       const QString& pstrReferencia) {
    m_mode = QStringLiteral("DOCUMENTO");
    m_view.Dimensiona(12000, 8000, 0);
    m_document = pstrReferencia;
    m_view.Activarventana(QStringLiteral("Documentación de ") + pstrTitulo);
    Editordocumento(QStringLiteral("INIC"), pstrDocumento, QStringLiteral("12"));
    return QString();
}

QString FormtextLogic::Presentalistado(const QString& pstrDocumento, const QString& pstrTitulo) {
    m_mode = QStringLiteral("LISTADO");
    m_view.Activarventana(pstrTitulo);
    Editordocumento(QStringLiteral("LIST"), pstrDocumento, QStringLiteral("10"));
    return QString();
}

void FormtextLogic::Editorfuncional(const QString& word, const QString& text, const QString& option) {
    if (word == QLatin1String("INIC")) {
        // Option "10;LOCK" gives size 10 and a locked box; "12;UNLOCK" has "UNLO" at position 4
        // and stays editable.
        m_view.setBoxReadOnly(Mid(option, 4, 4) == QLatin1String("LOCK"));
        m_view.setBoxFontSize(fontSize(option));
        m_loaded = boxForm(text);
        m_view.setBoxText(m_loaded);
        m_view.focusBox();
    } else if (word == QLatin1String("SELVAR")) {
        const QString box = m_view.boxText();
        const int s = m_view.caret();
        if (s < 2) return;
        // With "a=v." and the caret at 4, the letter is character 3 and the character before it is
        // "=", a separator, so the list opens. In "av." the "a" stops it.
        if (s >= 3 && !kSeparators.contains(Mid(box, s - 2, 1))) return;
        const QString letter = UCase(Mid(box, s - 1, 1));
        QString list;
        if (letter == QLatin1String("V")) list = m_variables;
        else if (letter == QLatin1String("F")) list = m_functions;
        else if (letter == QLatin1String("K")) list = m_constants;
        else return;
        const QStringList captions = optionCaptions(list);
        if (captions.isEmpty()) return;
        // Kept for AdminTxtmenu, which receives only a position.
        m_shown = captions;
        m_view.Muestraopciones(captions);
    } else if (word == QLatin1String("ADDVAR")) {
        const int s = m_view.caret();
        QString token = Trim(text);
        if (!token.isEmpty()) {
            // The caption's form tells its kind: a final semicolon marks a function and a leading
            // # a constant, so "#MAX" becomes "k.$MAX".
            if (token.endsWith(QLatin1Char(';'))) token = QStringLiteral("f.$") + token;
            else if (token.startsWith(QLatin1Char('#'))) token = QStringLiteral("k.$") + Mid(token, 2);
            else token = QStringLiteral("v.$") + token;
        }
        if (s < 2) return;
        const QString box = m_view.boxText();
        // The two characters before the caret are replaced. "a=v." with caret 4 and "v.$X" becomes
        // "a=v.$X", caret 6.
        m_view.setBoxText(Left(box, s - 2) + token + Mid(box, s + 1));
        m_view.setCaret(s - 2 + Len(token));
    } else if (word == QLatin1String("FINAL")) {
        const QString box = m_view.boxText();
        if (box != m_loaded) core().setRutcode(m_routine, 0, storeForm(box));
    }
}

void FormtextLogic::Editordocumento(const QString& word, const QString& text, const QString& option) {
    if (word == QLatin1String("INIC")) {
        m_view.setBoxReadOnly(false);
        m_view.setBoxFontSize(fontSize(option));
        m_loaded = boxForm(text);
        m_view.setBoxText(m_loaded);
        m_view.focusBox();
    } else if (word == QLatin1String("LIST")) {
        // m_loaded is left alone, since a listing is never compared or stored.
        m_view.setBoxReadOnly(true);
        m_view.setBoxFontSize(fontSize(option));
        m_view.setBoxText(boxForm(text));
    } else if (word == QLatin1String("FINAL")) {
        const QString box = m_view.boxText();
        if (box != m_loaded) core().setDocumento(m_document, storeForm(box));
    }
}

QStringList FormtextLogic::optionCaptions(const QString& list) {
    const QStringList items = Split(Mid(list, 2), QStringLiteral("|"));
    // A single entry without a closing bar counts as no list.
    if (items.size() < 2) return {};
    QStringList captions;
    for (const QString& item : items) {
        // The first empty entry ends the captions; later ones are not offered.
        if (item.isEmpty()) break;
        captions << Mid(item, 3);
    }
    return captions;
}
