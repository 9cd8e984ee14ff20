/*
 * Describes the main window's toolbar, menus and popups as constant tables and answers lookups
 * over them. The tables are function-local statics, built on first use and unchanged afterwards,
 * so references and pointers handed out stay valid. Arrays, submenus and routes refer to one
 * another by array name, so the exact spelling of a name is the link between them. A menu item
 * leads to its command through its number: the array name picks a table in Tablamenus, and
 * commandKey cuts the key out of it. itemIndex goes the other way, from a key to the item's
 * position.
 */
#include "ports/menus_tables.h"

#include <map>

#include "platform/basictext.h"

using namespace txt;

namespace menus {

namespace {

// Number 0 keeps a separator out of the searches by number and by key, but it still takes up a
// position in its array.
MenuItem sep() { return MenuItem{"-"}; }
MenuItem item(const char* caption, int number = 0) { return MenuItem{caption, number}; }
MenuItem off(const char* caption, int number) { return MenuItem{caption, number, true}; }
// The fields are filled by position: disabled false, checked true, no submenu, not hidden,
// checkable true. Reordering MenuItem's fields would change what these helpers set.
MenuItem ticked(const char* caption, int number) {
    return MenuItem{caption, number, false, true, nullptr, false, true};
}
// An item that carries a tick mark, not ticked at start.
MenuItem tick(const char* caption, int number) { return MenuItem{caption, number, false, false, nullptr, false, true}; }
// submenu is the name of another entry in arrays(), not a pointer to it, so the two can be added
// in any order.
MenuItem sub(const char* caption, int number, const char* submenu, bool disabled = false) {
    return MenuItem{caption, number, disabled, false, submenu};
}

// Items "<stem>0" .. "<stem>n-1" with the numbers first .. first+n-1 (0: no numbers).
std::vector<MenuItem> numbered(const char* const* captions, int count, int first) {
    std::vector<MenuItem> out;
    // With count 10 and first 70 the items get 70 to 79; with first 0 they all stay at 0 instead
    // of counting up. count may not exceed the length of captions, which arrives as a bare
    // pointer.
    for (int i = 0; i < count; ++i) out.push_back(item(captions[i], first ? first + i : 0));
    return out;
}

// An item's place in its list matters, since itemIndex returns positions and many items carry no
// number. Inserting an item or separator in the middle shifts the index of all that follow.
const std::vector<MenuArray>& arrays() {
    static const char* const drwEdiciones[] = {
        "Edición_0", "Edición_1", "Edición_2", "Edición_3", "Edición_4", "Edición_5", "Edición_6", "Edición_7",
        "Edición_8", "Edición_9", "Edición_A", "Edición_B", "Edición_C", "Edición_D", "Edición_E", "Edición_F"};
    static const char* const posiciones[] = {"posicion_0", "posicion_1", "posicion_2", "posicion_3", "posicion_4",
                                             "posicion_5", "posicion_6", "posicion_7", "posicion_8", "posicion_9"};
    static const std::vector<MenuArray> all = [] {
        std::vector<MenuArray> a;
        // ---- Menu bar ----
        a.push_back({"mnvArchivos",
                     {item("Nueva Aplicación", 101), sep(), item("Abrir Aplicación", 102), item("Abrir Ejemplo", 108),
                      item("Abrir Prototipo", 109), sep(), off("Guardar Aplicación", 103), item("Guardar como...", 104),
                      sep(), item("Descargar Ejemplos", 110), sep(), off("Preparar impresión", 105),
                      off("Imprimir documentación", 106), sep(), item("Cerrar", 107)}});
        // Numbers need not follow the display order: 214 stands at index 3, between 202 and 203.
        // The submenu entries carry 0 and are found by their submenu's name instead, mnvEdicion_A
        // at index 15.
        a.push_back({"mnvEdiciones",
                     {off("Deshacer", 201),
                      sep(),
                      item("Recargar Complementos", 202),
                      item("Recargar Prototipos", 214),
                      item("Cambiar Librería", 203),
                      sep(),
                      item("Documento Aplicación", 204),
                      off("Documento Tarea", 205),
                      off("Documento Estado", 206),
                      sep(),
                      item("Propiedades Aplicación", 207),
                      item("Propiedades Comunicación", 208),
                      item("Propiedades periféricos", 209),
                      off("Propiedades Tarea", 210),
                      sep(),
                      sub("Agregar Bloques", 0, "mnvEdicion_A", true),
                      sub("Editar Globales", 0, "mnvEdicion_G"),
                      item("Editar Eventos ...", 212),
                      sep(),
                      item("Nueva Función Textual ...", 211),
                      sub("Editar Función Textual", 0, "mnvEdicion_B"),
                      sub("Quitar Función Textual", 0, "mnvEdicion_C")}});
        // The order must agree with specialBlock, which turns a position in this list into a block
        // key. Tablamenus has no table for this array, so 221 to 225 have no command key.
        a.push_back(
            {"mnvEdicion_A",
             {item("Maniobras Energización", 221), item("Maniobras Reinicio", 222), item("Maniobras Anteriores", 223),
              item("Maniobras Posteriores", 224), sep(), item("Maniobras Reutilizables", 225)}});
        a.push_back({"mnvEdicion_G",
                     {item("Editar Constante ..."), item("Editar Tablas ..."), item("Editar Redirección ..."),
                      item("Editar Mensajes ...")}});
        a.push_back({"mnvEdicion_B", {item("Temporal", 231)}});
        a.push_back({"mnvEdicion_C", {item("Temporal", 241)}});
        a.push_back({"mnvDepuraciones",
                     {item("Compilar", 301), off("Programar controlador", 302), off("Actualizar controlador", 303),
                      sep(), off("Programar prueba", 304), off("Reiniciar controlador", 305), sep(),
                      off("Trazar controlador", 306), item("Simular tarea", 307), item("Simular aplicación", 308)}});
        a.push_back({"mnvHerramientas",
                     {item("Graficador de Variables", 401), item("Configurar Gateway", 402),
                      item("Ver Dispositivos del PC", 403), sep(), sub("Instalar dirver", 0, "mnvHerramientas_A"),
                      sub("Actualizar reloj", 0, "mnvHerramientas_B", true), sep(), item("Ver Diagrama Ladder", 404),
                      item("Ver Diagrama Eléctrico", 405)}});
        a.push_back({"mnvHerramientas_A", {item("Instalar CH340", 421), item("Desinstalar CH340", 422)}});
        a.push_back({"mnvHerramientas_B", {item("Actualizar la hora", 431), item("Actualizar la fecha", 432)}});
        a.push_back({"mnvOpciones",
                     {ticked("Envia Fecha-Hora al conectar", 501), sep(), ticked("Activado RTS en Com", 502),
                      tick("Activado DTR en Com", 503), tick("Enlace Mediante Break", 505), sep(),
                      item("Opciones de Trazado", 506), sep(), item("Seleccionar Ruta Ejemplos ...", 504)}});
        // The hidden separator is written out field by field because sep() cannot set hidden.
        a.push_back(
            {"mnvVentanas",
             {off("Ventanas del programa: Aplicación y Tareas", 601), MenuItem{"-", 0, false, false, nullptr, true}}});
        a.push_back({"mnvAyudas",
                     {item("Ver Ayudas", 701), item("Visitar Página Web", 702), sep(), item("Acerca de...", 703)}});
        // These are starting entries: the list is const here, while the port menu on show is
        // rebuilt from the names given to MainWindowPort::Modeportview.
        a.push_back(
            {"mnvPuertos",
             {item("CERRADO"), item("EDITAR"), item("AGREGAR"), item("REVISAR"), item("AUTO"), sep(), item("COM1")}});
        a.push_back({"mnvIdentidades", {item("Id = 1"), item("Id = 2")}});

        // ---- The main window's own popups ----
        a.push_back({"mnuGuardaarchivos", {item("Guardar Aplicación", 21), item("Guardar Como ...", 34)}});
        // Nonzero numbers are unique within an array but not across arrays: 34 is the gateway
        // entry here, Guardar Como in mnuGuardaarchivos and the simulation in mnuDepuraciones. A
        // number therefore means nothing without its array name.
        a.push_back({"mnuHerramientas",
                     {item("Configuración de Gateway", 34), sub("Opciones de Comunicación", 35, "mnuCommtools"),
                      sub("Actualización del Reloj", 36, "mnuActualizarelojes"), item("Recargar recursos", 41),
                      item("Ver Aplicación en Ladder", 42), item("Ver Diagrama Eléctrico", 43)}});
        // clickRoute gives this submenu the same owner and empty word as its parent
        // mnuHerramientas. Its numbers 21 to 25 do not overlap the parent's 34 to 36 and 41 to 43.
        a.push_back(
            {"mnuCommtools",
             {item("Ver Dispositivos del PC", 21), item("Instalar Driver CH340", 22), item("Desinstalar CH340", 23),
              ticked("Activado RTS en COM", 24), tick("Activado DTR en COM", 25)}});
        a.push_back(
            {"mnuActualizarelojes",
             {item("Actualizar la Hora", 21), item("Actualizar la Fecha", 22), tick("Actualizar al conectar", 23)}});
        a.push_back({"mnuDepuraciones",
                     {item("Graficar Variables del Autómata", 21), item("Trazar desde el Automata", 22),
                      item("Simular la aplicación", 34)}});
        a.push_back(
            {"mnuAyudas", {item("Ver Ayudas", 21), item("http://www.quorvane.com", 26), item("Acerca de ...", 34)}});

        // ---- Popups kept for other windows ----
        a.push_back({"mnuAppEdicores",
                     {item("Nombre", 10),
                      item("", 11),
                      item("", 12),
                      item("", 13),
                      sep(),
                      item("Agregar Entradas", 20),
                      item("Agregar Salidas", 21),
                      item("Quitar Elementos", 22),
                      item("Editar Elementos", 23),
                      item("Cambiar Elementos", 24),
                      sep(),
                      item("Iniciar Conexión", 30),
                      item("Retirar Conexión", 31),
                      sep(),
                      item("Editar Secuencia", 50),
                      sub("Adiciones", 51, "mnuAppEdicoradds"),
                      sep(),
                      item("Propiedades", 70),
                      sep(),
                      item("Comentarios", 40),
                      item("Mostrar Tarea", 41),
                      item("Mostrar Plataforma", 42),
                      item("Editar Eventos", 43),
                      sub("Mostrar tareas", 44, "mnuAppEdicortasks")}});
        a.push_back({"mnuAppEdicoradds", {item("Add 0"), item("Add 1")}});
        a.push_back({"mnuAppEdicortasks", {item("Tareas")}});
        // Entries with an empty caption are ordinary items, not separators, and hold their number
        // and place. The groups are not in numerical order: 40 comes after 71, at index 28. The
        // last item, 60, is hidden, yet the lookups find it because they do not test hidden.
        a.push_back({"mnuTskEdicores",
                     {item("Nombre", 10),
                      item("", 11),
                      sub("Propiedades", 12, "mnuTskEdicorlistas"),
                      item("", 13),
                      item("", 14),
                      item("", 15),
                      item("", 16),
                      item("", 17),
                      item("", 18),
                      sep(),
                      item("Agregar", 20),
                      sub("Valores Constantes", 21, "mnuTskEdicorvalores"),
                      sub("Tablas Constantes", 22, "mnuTskEdicortablas"),
                      sub("Redirecciones", 23, "mnuTskEdicoredir"),
                      item("Adicionar", 24),
                      item("Quitar", 25),
                      item("Retirar", 26),
                      sub("Macrovariables", 27, "mnuTskEdicormacr"),
                      sep(),
                      item("Conectar", 30),
                      item("Desconectar", 31),
                      item("Pegar", 32),
                      item("Importar", 33),
                      sub("Activa Bloques", 34, "mnuTskEdicorbloques"),
                      sep(),
                      item("", 70),
                      sub("Adiciones", 71, "mnuTskEdicoradds"),
                      sep(),
                      item("Comentarios", 40),
                      item("Ver Rutina", 41),
                      item("Mostrar App", 42),
                      item("Mostrar Ifaz", 43),
                      sub("Mostrar Tareas", 44, "mnuTskEdicortasks"),
                      sub("Acciones", 63, "mnuTskEdicorAcciones"),
                      sub("Funciones", 64, "mnuTskEdicorFuncs"),
                      sub("Mensajes", 61, "mnuTskEdicorItems"),
                      sub("Visualiazadores", 62, "mnuTskEdicorOpciones"),
                      MenuItem{"", 60, false, false, nullptr, true}}});
        a.push_back({"mnuTskEdicorvars", {item("VOD003.Void")}});
        a.push_back({"mnuTskEdicorlistas", {item("Estado por Defecto")}});
        a.push_back({"mnuTskEdicorvalores", {item("Agregar Constante ..."), item("")}});
        a.push_back({"mnuTskEdicortablas", {item("Agregar Tabla ..."), item("")}});
        a.push_back({"mnuTskEdicoredir", {item("redir_1"), item("redir_2")}});
        a.push_back({"mnuTskEdicormacr", {item("macro1"), item("macro2")}});
        a.push_back({"mnuTskEdicorbloques", {item("")}});
        a.push_back({"mnuTskEdicoradds", {item("Add 0"), item("Add 1")}});
        a.push_back({"mnuTskEdicortasks", {item("Tareas")}});
        a.push_back({"mnuTskEdicorAcciones",
                     {item("Activar Salida"), item("Décimas Segundo"), item("Segundos"), item("Décimas Minuto"),
                      item("Pulso 1 Destello"), item("Pulso 2 Destello")}});
        {
            // The parent is collected in a local and added after its groups. A reference to an
            // element of a might not survive the loop, because a push_back can move the vector's
            // storage.
            MenuArray funcs{"mnuTskEdicorFuncs", {}};
            static const char* const groups[] = {"mnuTskEdicorFun_0", "mnuTskEdicorFun_1", "mnuTskEdicorFun_2",
                                                 "mnuTskEdicorFun_3", "mnuTskEdicorFun_4", "mnuTskEdicorFun_5"};
            for (int g = 0; g < 6; ++g) {
                // Group g gets number 80 + g and opens the array at the same position, so g = 3
                // gives item 83 opening mnuTskEdicorFun_3.
                funcs.items.push_back(sub("Grupo Funciones", 80 + g, groups[g]));
                a.push_back({groups[g], {item("Item de funciones")}});
            }
            a.push_back(funcs);
        }
        a.push_back({"mnuTskEdicorItems", {item("Formatos")}});
        a.push_back({"mnuTskEdicorOpciones", {item("Variables")}});
        {
            MenuArray evn{"mnuEvnEdicores",
                          {item("Nombre", 10), item("Interfaz", 11), item("Opciones", 12),
                           sub("Lista", 13, "mnuEvnEdicorlistas"), sep(), item("Agregar", 20), item("Quitar", 21),
                           item("Editar", 22), sub("Variables", 24, "mnuEvnEdicorlistvars")}};
            // These ten items get numbers 70 to 79 and go in right after Variables, at indices 9
            // to 18; posicion_4 is number 74 at index 13. The closing entries must be added after
            // this insertion to keep that order.
            const auto pos = numbered(posiciones, 10, 70);
            evn.items.insert(evn.items.end(), pos.begin(), pos.end());
            for (const MenuItem& m : {sep(), item("Comentario", 40), item("Ayudas", 41), item("Alterno", 42),
                                      item("Aplica", 43), sub("Tareas", 44, "mnuEvnEdicortasks")})
                evn.items.push_back(m);
            a.push_back(evn);
        }
        a.push_back({"mnuEvnEdicorlistas", {item("Bool"), item("Char"), item("Int"), item("Mix")}});
        a.push_back({"mnuEvnEdicorlistvars", {item("")}});
        a.push_back({"mnuEvnEdicortasks", {item("")}});
        a.push_back({"mnuComOpciones",
                     {item("Salir de este Menú"), sep(), item("Instalar CH340"), sep(), item("Desinstalar CH340")}});
        // First number 0 leaves these unnumbered; the hexadecimal digit in the caption equals the
        // index, Edición_A being index 10.
        a.push_back({"mnuDrwEdiciones", numbered(drwEdiciones, 16, 0)});
        a.push_back({"mnuDrwBloques", {item("Copiar grupo"), item("Cortar grupo"), item("Pegar grupo")}});
        a.push_back({"mnuPltEdicores", {item("Quitar_Item"), item("Monitor_0")}});
        a.push_back({"mnuTxtOpciones", {item("")}});
        return a;
    }();
    return all;
}

}  // namespace

// The order serves more than display: referencePointer adds up widths along this list, so moving
// or adding an entry that takes room shifts the positions of those after it. The image number is
// independent of the order: tbnDeshacer has 10 and the later tbnCompilar 9.
const std::vector<ToolbarButton>& toolbarButtons() {
    static const std::vector<ToolbarButton> buttons{
        {"tbnNuevo", "Nueva Aplicación", false, 1},
        {"tbnAbrir", "Abrir Aplicación Existente", false, 2},
        {"tbnGuardar", "Guardar Aplicación en Disco", true, 3},
        {"tbnGuardarcomo", "Guardar Aplicación Asignando Nombre", false, 4},
        {"spr_1", nullptr, false, 0},
        {"tbnImprimir", "Imprimir la Documentación", false, 5},
        {"spr_2", nullptr, false, 0},
        {"tbnCortar", "Cortar Bloque de Programa", false, 6},
        {"tbnCopiar", "Copiar Bloque de Programa", false, 7},
        {"tbnPegar", "Pegar Bloque de Programa", false, 8},
        {"tbnDeshacer", "Deshacer Último Cambio", false, 10},
        {"spr_3", nullptr, false, 0},
        {"tbnCompilar", "Compilar la Aplicación", false, 9},
        {"tbnConectar", "Conectar al Autómata", false, 11},
        {"tbnQuemar", "Enviar Secuencia al Autómata", false, 12},
        {"tbnActualizar", "Enviar Cambios al Autómata", false, 13},
        {"spr_4", nullptr, false, 0},
        {"tbnTestKor", "Enviar Test al Autómata", false, 14},
        {"tbnInicKor", "Enviar Reinicio al Autómata", false, 15},
        {"tbnTrazar", "Trazar / Simular la Operación del Autómata", true, 37},
        {"spr_5", nullptr, false, 0},
        {"tbnGraficar", "Graficar Variables", true, 16},
        {"tbnGateConf", "Herramientas de Servicio", false, 17},
        {"spr_6", nullptr, false, 0},
        {"tbnAyuda", "Ayudas de Varnok", true, 18},
        {"tbnPrueba", nullptr, false, 19},
    };
    return buttons;
}

// Mid counts from 1, so position 4 drops the three-letter prefix: tbnGuardar becomes mnuGuardar.
// The result need not be a name in popupMenus, which has no mnuGuardar.
QString dropDownKey(const QString& buttonKey) { return QStringLiteral("mnu") + Mid(buttonKey, 4); }

// Walks the buttons from the left until the key matches. tbnGuardar follows two plain buttons, so
// left is 690, its width 540 and the result 690 + 270 = 960. tbnConectar, tbnQuemar and
// tbnActualizar come out at 2797, 3142 and 3487, inside the port hint's band, and a change to
// widths or order has to keep them there.
int referencePointer(const QString& key) {
    static const QStringList noRoom{"tbnImprimir", "tbnCortar", "tbnCopiar", "tbnPegar", "tbnPrueba"};
    int left = 0;
    for (const ToolbarButton& b : toolbarButtons()) {
        const QString k = QLatin1String(b.key);
        // The skip comes before the comparison, so asking for one of these keys gives the same
        // result as an unknown key.
        if (noRoom.contains(k)) continue;
        const int width = k.startsWith(QLatin1String("spr_")) ? 120 : b.dropDown ? 345 + 195 : 345;
        // left is still this item's left edge because its width is added afterwards; integer
        // division rounds 345 / 2 down to 172.
        if (k == key) return left + width / 2;
        left += width;
    }
    // Without a match left has grown to the total width, 6675 with the present list.
    return left;
}

// The array name is stored rather than derived, as the plural is not formed in one way: mnvArchivo
// has mnvArchivos, mnvEdicion has mnvEdiciones. items and word can be null independently:
// mnvVentana has items but no word.
const std::vector<MenuTitle>& menuBar() {
    static const std::vector<MenuTitle> titles{
        {"mnvArchivo", "&Archivo", 100, "mnvArchivos", "Archivo"},
        {"mnvEdicion", "&Edición", 200, "mnvEdiciones", "Edicion"},
        {"mnvDepuracion", "&Depuración", 300, "mnvDepuraciones", "Depuracion"},
        {"mnvHerramienta", "&Herramientas", 400, "mnvHerramientas", "Herramienta"},
        {"mnvOpcion", "&Opciones", 500, "mnvOpciones", "Opcion"},
        {"mnvVentana", "&Ventana", 600, "mnvVentanas", nullptr},
        {"mnvAyuda", "Ay&uda", 700, "mnvAyudas", nullptr},
        {"mnvSepPuerto", "        ", 0, nullptr, nullptr},
        {"mnvPuerto", "Puerto :  CERRADO", 0, "mnvPuertos", "GOT"},
        {"mnvSepIdent", "", 0, nullptr, nullptr},
        {"mnvIdentidad", "Id Kor :  2", 0, "mnvIdentidades", nullptr},
    };
    return titles;
}

// Submenu arrays such as mnuCommtools are not listed because they are reached through the item
// that names them. None of these titles has a word to send.
const std::vector<MenuTitle>& popupMenus() {
    static const std::vector<MenuTitle> titles{
        {"mnuGuardaarchivo", "", 0, "mnuGuardaarchivos", nullptr},
        {"mnuHerramienta", "", 0, "mnuHerramientas", nullptr},
        {"mnuDepuracion", "", 0, "mnuDepuraciones", nullptr},
        {"mnuAyuda", "", 0, "mnuAyudas", nullptr},
        {"mnuAppEdicore", "", 0, "mnuAppEdicores", nullptr},
        {"mnuTskEdicore", "", 0, "mnuTskEdicores", nullptr},
        {"mnuEvnEdicore", "", 0, "mnuEvnEdicores", nullptr},
        {"mnuComOpcion", "", 0, "mnuComOpciones", nullptr},
        {"mnuDrwEdicion", "", 0, "mnuDrwEdiciones", nullptr},
        {"mnuDrwBloque", "", 0, "mnuDrwBloques", nullptr},
        {"mnuPltEdicore", "", 0, "mnuPltEdicores", nullptr},
        {"mnuTxtOpcion", "", 0, "mnuTxtOpciones", nullptr},
    };
    return titles;
}

// Compares exactly, including case, and returns a pointer into the static list, so the caller must
// not delete it and must be ready for null.
const MenuArray* menuArray(const QString& name) {
    for (const MenuArray& a : arrays())
        if (name == QLatin1String(a.name)) return &a;
    return nullptr;
}

// An empty word is a valid result, as for mnuGuardaarchivos, so an array without a handler shows
// by its empty owner. Words cannot be derived from array names: mnvEdicion_G sends Ediglobales.
// The six mnuTskEdicorFun arrays share one route, so the route does not tell the group.
// mnuTskEdicorFuncs itself has no entry, as each of its items opens a submenu.
ClickRoute clickRoute(const QString& arrayName) {
    static const std::map<QString, ClickRoute> routes{
        {"mnvArchivos", {"Adminmenu", "Archivos"}},
        {"mnvEdiciones", {"Adminmenu", "Ediciones"}},
        {"mnvDepuraciones", {"Adminmenu", "Depuraciones"}},
        {"mnvHerramientas", {"Adminmenu", "Herramientas"}},
        {"mnvHerramientas_A", {"Adminmenu", "Herramientas_A"}},
        {"mnvHerramientas_B", {"Adminmenu", "Herramientas_B"}},
        {"mnvOpciones", {"Adminmenu", "Opciones"}},
        {"mnvAyudas", {"Adminmenu", "Ayudas"}},
        {"mnvVentanas", {"Adminmenu", "Ventanas"}},
        {"mnvEdicion_A", {"Adminmenu", "Edicion_A"}},
        {"mnvEdicion_B", {"Adminmenu", "Edicion_B"}},
        {"mnvEdicion_C", {"Adminmenu", "Edicion_C"}},
        {"mnvEdicion_G", {"Adminmenu", "Ediglobales"}},
        {"mnvPuertos", {"AdminPuerto", "SEL"}},
        {"mnvIdentidades", {"AdminIdentidad", "CHOOSE"}},
        {"mnuGuardaarchivos", {"Menuguardar", ""}},
        {"mnuHerramientas", {"Menuherramientas", ""}},
        {"mnuCommtools", {"Menuherramientas", ""}},
        {"mnuActualizarelojes", {"Menureloj", ""}},
        {"mnuDepuraciones", {"Menudepuracion", ""}},
        {"mnuAyudas", {"Menuayuda", ""}},
        {"mnuAppEdicores", {"Menuaplicacion", "Edicores"}},
        {"mnuAppEdicoradds", {"Menuaplicacion", "Edicoraplicaciones"}},
        {"mnuAppEdicortasks", {"Menuaplicacion", "Edicortasks"}},
        {"mnuTskEdicores", {"Menutarea", "Edicores"}},
        {"mnuTskEdicorlistas", {"Menutarea", "Edicorlistas"}},
        {"mnuTskEdicorvalores", {"Menutarea", "Edicorvalores"}},
        {"mnuTskEdicortablas", {"Menutarea", "Edicortablas"}},
        {"mnuTskEdicoredir", {"Menutarea", "EdicorComplementos"}},
        {"mnuTskEdicormacr", {"Menutarea", "EdicorMacros"}},
        {"mnuTskEdicorbloques", {"Menutarea", "Edicorbloques"}},
        {"mnuTskEdicoradds", {"Menutarea", "EdicorAdiciones"}},
        {"mnuTskEdicortasks", {"Menutarea", "Edicortasks"}},
        {"mnuTskEdicorAcciones", {"Menutarea", "EdicorAcciones"}},
        {"mnuTskEdicorItems", {"Menutarea", "EdicorItems"}},
        {"mnuTskEdicorOpciones", {"Menutarea", "EdicorOpciones"}},
        {"mnuTskEdicorvars", {"Menutarea", "Edicorvars"}},
        {"mnuTskEdicorFun_0", {"Menutarea", "EdicorFuncs"}},
        {"mnuTskEdicorFun_1", {"Menutarea", "EdicorFuncs"}},
        {"mnuTskEdicorFun_2", {"Menutarea", "EdicorFuncs"}},
        {"mnuTskEdicorFun_3", {"Menutarea", "EdicorFuncs"}},
        {"mnuTskEdicorFun_4", {"Menutarea", "EdicorFuncs"}},
        {"mnuTskEdicorFun_5", {"Menutarea", "EdicorFuncs"}},
        {"mnuEvnEdicores", {"AdminEvnmenu", "Edicores"}},
        {"mnuEvnEdicorlistas", {"AdminEvnmenu", "Edicorlistas"}},
        {"mnuEvnEdicorlistvars", {"AdminEvnmenu", "Edicorlistvars"}},
        {"mnuEvnEdicortasks", {"AdminEvnmenu", "Edicortasks"}},
        {"mnuDrwBloques", {"AdminDrwmenu", "Bloques"}},
        {"mnuDrwEdiciones", {"AdminDrwmenu", "Ediciones"}},
        {"mnuPltEdicores", {"AdminPltmenu", "Edicores"}},
        {"mnuComOpciones", {"AdminCommenu", "Opciones"}},
        {"mnuTxtOpciones", {"AdminTxtmenu", "Opciones"}},
    };
    const auto it = routes.find(arrayName);
    return it == routes.end() ? ClickRoute() : it->second;
}

// These names are not item arrays, so clickRoute does not know them. The three share the word
// Edicorequit, and the owner tells them apart.
ClickRoute singleItemRoute(const QString& itemName) {
    if (itemName == QLatin1String("mnuAppEdicorequit"))
        return {QStringLiteral("Menuaplicacion"), QStringLiteral("Edicorequit")};
    if (itemName == QLatin1String("mnuTskEdicorequit"))
        return {QStringLiteral("Menutarea"), QStringLiteral("Edicorequit")};
    if (itemName == QLatin1String("mnuEvnEdicorequit"))
        return {QStringLiteral("AdminEvnmenu"), QStringLiteral("Edicorequit")};
    return {};
}

// Each entry has the form [number=key], with three digits because commandKey counts on that width.
// The order of entries is free, since they are found by text search: 108 stands after 107 here but
// at index 3 in the menu. A new numbered command needs both its item in arrays() and its entry
// here.
QString Tablamenus(const QString& arrayName) {
    static const std::map<QString, QString> tables{
        {"mnvArchivos",
         "[101=tbnNuevo][102=tbnAbrir][103=tbnGuardar][104=tbnGuardarcomo][105=tbnPrepImpr]"
         "[106=tbnImprimir][107=tbnCerrar][108=tbnEjemplo][109=tbnPlantilla][110=tbnDownExamp]"},
        {"mnvEdiciones",
         "[201=tbnDeshacer][202=tbnRecargar][203=tbnCamblib][204=tbnDocappl][205=tbnDocatask]"
         "[206=tbnDocstate][207=tbnPropApp][208=tbnPropComm][209=tbnPropPerif][210=tbnPropTsk]"
         "[211=tbnNewTxtFunc][212=tbnEditEvent][214=tbnPrototip]"},
        {"mnvDepuraciones",
         "[301=tbnCompilar][302=tbnQuemar][303=tbnActualizar][304=tbnTestKor][305=tbnInicKor]"
         "[306=tbnTrazado][307=tbnSimular][308=tbnProceso]"},
        {"mnvHerramientas", "[401=tbnGraficar][402=tbnGateConf][403=tbnDevMang][404=tbnLaddView][405=tbnCircView]"},
        {"mnvHerramientas_A", "[421=tbnInstCH340][422=tbnDesnCH340]"},
        {"mnvHerramientas_B", "[431=tbnTimePrg][432=tbnDatePrg]"},
        {"mnvOpciones",
         "[501=tbnDateConn][502=tbnRtsEnab][503=tbnDtrEnab][504=tbnRutaEjemplo][505=tbnEnlaceBreak]"
         "[506=tbnOpcionTraza]"},
        {"mnvAyudas", "[701=tbnAyuda][702=tbnWebSite][703=tbnAcercade]"},
    };
    const auto it = tables.find(arrayName);
    return it == tables.end() ? QString() : it->second;
}

// InStr and Mid count from 1, and InStr gives 0 when nothing is found. In
// [101=tbnNuevo][102=tbnAbrir] number 102 is found at p = 15; the key starts at p + 5 = 20, the
// closing bracket is at q = 28, and Mid takes 28 - 15 - 5 = 8 characters, tbnAbrir. The 5 is the
// length of [102=, which is why numbers must have three digits.
QString commandKey(const QString& table, int number) {
    // Searching with the bracket and the equals sign keeps a number from matching part of another:
    // 10 does not match 101.
    const int p = InStr(table, QLatin1Char('[') + QString::number(number) + QLatin1Char('='));
    if (p == 0) return QString();
    const int q = InStr(table, QStringLiteral("]"), p + 5);
    // Covers both a missing closing bracket, where q is 0, and an empty key, where q is p + 5.
    if (q <= p + 5) return QString();
    return Mid(table, p + 5, q - p - 5);
}

// Tries each item first as a submenu opener and then as a command, and returns the first match. In
// mnvEdiciones, tbnPrototip is the key of 214 and gives 3, while mnvEdicion_G names a submenu and
// gives 16.
int itemIndex(const QString& arrayName, const QString& keyOrSubmenu) {
    const MenuArray* array = menuArray(arrayName);
    // An empty string must be refused here: commandKey answers an empty string for a number
    // without a key, so it would match the first such item, for example 231 in mnvEdicion_B.
    if (!array || keyOrSubmenu.isEmpty()) return -1;
    const QString table = Tablamenus(arrayName);
    for (size_t i = 0; i < array->items.size(); ++i) {
        const MenuItem& item = array->items[i];
        if (item.submenu && keyOrSubmenu == QLatin1String(item.submenu)) return static_cast<int>(i);
        if (item.number > 0 && commandKey(table, item.number) == keyOrSubmenu) return static_cast<int>(i);
    }
    return -1;
}

// Needs no number table, so it also serves arrays whose numbers have no command keys: 41 in
// mnuHerramientas gives 3.
int itemIndexOfNumber(const QString& arrayName, int number) {
    const MenuArray* array = menuArray(arrayName);
    // 0 marks an item without a number, so a search for it would return the first separator or
    // unnumbered item, index 1 in mnvArchivos.
    if (!array || number <= 0) return -1;
    for (size_t i = 0; i < array->items.size(); ++i)
        if (array->items[i].number == number) return static_cast<int>(i);
    return -1;
}

// Keys are six characters and a bar, so a key starts at 7 * index + 1: index 2 gives 15 and
// EST800. The reusable block's EST600 has to sit at index 5, start 36, because the separator in
// mnvEdicion_A takes position 4.
QString specialBlock(int index) {
    if (index < 0) return QString();
    return Mid(QStringLiteral("EST700|EST750|EST800|EST900|EST600|EST600"), 7 * index + 1, 6);
}

}  // namespace menus
