/*
 * Builds the ten settings sheets of the property window and puts one procedure of each into the
 * logic's table, so that a sheet can be reached by name. The constructor first creates the sheets
 * in one Sheets object, then registers the callbacks. Each callback forwards its option and
 * arguments to the sheet it was made for. The callbacks keep plain pointers into Sheets, so they
 * may run only while this object lives.
 */
#include "propsheets/settingsheets.h"

#include "propsheets/formprop_logic.h"
#include "propsheets/sheet_application.h"
#include "propsheets/sheet_comms.h"
#include "propsheets/sheet_examples.h"
#include "propsheets/sheet_function.h"
#include "propsheets/sheet_input.h"
#include "propsheets/sheet_output.h"
#include "propsheets/sheet_peripherals.h"
#include "propsheets/sheet_task.h"
#include "propsheets/sheet_trace.h"

namespace sheet {

struct SettingsSheets::Sheets {
    Sheets(FormpropLogic& logic, WebSource* source, FolderListView* folders)
        : input(logic),
          output(logic),
          task(logic),
          application(logic),
          peripherals(logic),
          comms(logic),
          trace(logic),
          function(logic),
          examples(logic, source),
          folder(logic, folders) {}

    InputSheet input;
    OutputSheet output;
    TaskSheet task;
    ApplicationSheet application;
    PeripheralsSheet peripherals;
    CommsSheet comms;
    TraceSheet trace;
    FunctionSheet function;
    ExamplesSheet examples;
    FolderSheet folder;
};

SettingsSheets::SettingsSheets(FormpropLogic& logic, WebSource* source, FolderListView* folders)
    : m_sheets(std::make_unique<Sheets>(logic, source, folders)) {
    Sheets& s = *m_sheets;
    const auto enter = [&logic](const char* name, auto* sheet, auto procedure) {
        // The sheet pointer and the member pointer are captured by value, since the parameters of
        // enter are gone once it returns.
        logic.registerProcedure(QLatin1String(name), [sheet, procedure](const QString& opcion, const QString& args) {
            (sheet->*procedure)(opcion, args);
        });
    };
    enter("Opcionesentrada", &s.input, &InputSheet::Opcionesentrada);
    enter("Opcionessalida", &s.output, &OutputSheet::Opcionessalida);
    enter("Opcionestarea", &s.task, &TaskSheet::Opcionestarea);
    enter("Opcionesaplica", &s.application, &ApplicationSheet::Opcionesaplica);
    enter("Opcionesperifericos", &s.peripherals, &PeripheralsSheet::Opcionesperifericos);
    enter("Opcionescomunica", &s.comms, &CommsSheet::Opcionescomunica);
    enter("Opcionestrazado", &s.trace, &TraceSheet::Opcionestrazado);
    enter("Opcionesfuncion", &s.function, &FunctionSheet::Opcionesfuncion);
    enter("Opcionesimporta", &s.examples, &ExamplesSheet::Opcionesimporta);
    enter("Opcionesdirlist", &s.folder, &FolderSheet::Opcionesdirlist);
}

// Defined here, where Sheets is complete, because the unique_ptr's deleter can't be compiled on
// the forward declaration in the header.
SettingsSheets::~SettingsSheets() = default;

}  // namespace sheet
