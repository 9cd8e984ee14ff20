// The set-point value table and the trace register map follow the lengths and the number of the interface variables:
// in the shipped examples, every command of the application view that adds, inserts or removes a command, set-point,
// monitor or memory, makes one an array, resizes it or makes it a scalar again leaves both fitted, so that the file
// the program saves opens again as it was saved, with no word of damage and not changed.
#include <gtest/gtest.h>

#include "drawing/moduledraw_store.h"
#include "editcontrol/editcontroltest.h"
#include "ports/editmenuport.h"

using editcontroltest::ApplicationTest;

namespace {

class LengthTables : public ApplicationTest {
protected:
    // Opens a shipped application as the program does; the load's own word, if any, is taken.
    void open(const QString& path) {
        ASSERT_EQ(core.Leerarchivo(path), -1);
        core.tellLoadRepairs();
        placedDialogs.calls.clear();
        core.LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));
    }
    // The menu of the variable (or of its kind's label) opened and the item of that caption picked; a length dialog
    // answered with answer.
    void command(const QString& event, const QString& key, const QString& caption, const QString& answer = {}) {
        const QString name = field(key, 0);
        QString element = QStringLiteral("R:") + key + QStringLiteral("|N:") + name;
        if (event == QLatin1String("MNUIFZ"))
            element += QStringLiteral("|H:") + key.mid(1) + QStringLiteral("|T:") + key.mid(1);
        if (!answer.isEmpty()) placedDialogs.answers << answer;
        bool picked = false;
        popups.pick = [&] {
            const PopupArray& items = Moduleedita::appPopup().value(QStringLiteral("mnuAppEdicores"));
            for (int i = 0; i < items.size(); ++i)
                if (items.at(i).visible && items.at(i).caption == caption) {
                    picked = true;
                    editMenus().Menuaplicacion(QStringLiteral("Edicores"), i);
                    break;
                }
        };
        appEvent(event, element, QStringLiteral("1|2"));
        ASSERT_TRUE(picked) << caption.toStdString() << " on " << key.toStdString();
        placedDialogs.answers.clear();
    }
    // Saved and opened again: the load tells nothing and gives the application as it was saved, its file's text.
    void reopens(const std::string& step) {
        SCOPED_TRACE(step);
        const QString application = text();
        QString path = work.path() + QStringLiteral("/Guardada.Kvr");
        ASSERT_TRUE(core.Guardarchivo(path, Moduledraw::Textodibujos()));
        placedDialogs.calls.clear();
        ASSERT_EQ(core.Leerarchivo(path), -1);
        core.tellLoadRepairs();
        EXPECT_EQ(placedDialogs.messages(), QStringList());
        EXPECT_EQ(text(), application);
        EXPECT_TRUE(core.isFileText());
        core.LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));
    }
    // The set-point table holds two entries for every element of the set-points.
    void tableFits() {
        int a = 0;
        int b = 0;
        const qint64 total = core.Leepropgrupo(QStringLiteral("AJS"), QStringLiteral("1"), a, b).toLongLong();
        EXPECT_EQ(field(QStringLiteral(":TBL001"), 3).split(QLatin1Char(';')).size(), 2 * total);
    }

    Modulegral::FolderOverride programFolder{work.path(), testenv::programDir()};
};

TEST_F(LengthTables, EveryCommandThatChangesAVariablesLengthOrNumberLeavesAFileThatOpensAsItWasSaved) {
    const struct {
        const char* kind;
        const char* noun;
    } kinds[] = {{"CMD", "Comando"}, {"AJS", "Ajuste"}, {"MON", "Monitor"}, {"ATR", "No Volátil"}};
    for (const char* example : {"Kvz/Bomba.Kvr", "Kvz/Marcha_Paro.Kvr", "Kvz/Semaforo.Kvr", "Kvn/Base.Kvn"})
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(example) + " " + k.kind);
            ASSERT_NO_FATAL_FAILURE(open(testenv::programDir() + QLatin1Char('/') + QLatin1String(example)));
            const QString kind = QLatin1String(k.kind);
            const QString noun = QString::fromUtf8(k.noun);
            const bool setPoint = kind == QLatin1String("AJS");
            // The variables of the kind in the order the view shows them.
            const auto nth = [&](int i) { return keysOf(kind).value(i); };
            const auto step = [&](const char* what) {
                reopens(what);
                if (setPoint) tableFits();
            };

            command(QStringLiteral("MNUIFZ"), nth(0), QStringLiteral("Presentar Como Arreglo"), QStringLiteral("4"));
            step("the first one an array of 4");
            command(QStringLiteral("MNUIFZ"), nth(0), QStringLiteral("Redimensionar el Arreglo"), QStringLiteral("7"));
            step("resized to 7");
            command(QStringLiteral("MNULBL"), nth(0), QStringLiteral("Agregar ") + noun);
            step("one added");
            command(QStringLiteral("MNUIFZ"), nth(1), QStringLiteral("Presentar Como Arreglo"), QStringLiteral("3"));
            step("the second one an array of 3");
            command(QStringLiteral("MNUIFZ"), nth(0), QStringLiteral("Insertar ") + noun);
            step("one inserted before the first");
            command(QStringLiteral("MNUIFZ"), nth(1), QStringLiteral("Redimensionar el Arreglo"), QStringLiteral("2"));
            step("the array resized to 2");
            command(QStringLiteral("MNUIFZ"), nth(0), QStringLiteral("Quitar ") + noun);
            step("the first one removed");
            command(QStringLiteral("MNUIFZ"), nth(0), QStringLiteral("Presentar Como Escalar"));
            step("the first one a scalar again");
            command(QStringLiteral("MNUIFZ"), nth(1), QStringLiteral("Quitar ") + noun);
            step("the last one removed");
        }
}

}  // namespace
