// Stand-ins for operations that other subsystems are adding; removed when those are merged.
#include "store/classcore.h"
void Classcore::Reemplazabloque(const QString&, const QString&, const QString&) {}
void Classcore::Quitarregistro(const QString&, const QString&, int, int) {}
QString Classcore::Listavariables(const QString&, const QString&, int, int, const QString&, const QString&, const QString&, const QString&, const QString&, const QString&) { return {}; }
void Classcore::Borraregistro(int, const QString&) {}
QString Classcore::Adminintermedias(const QString&, const QString&, const QString&) { return {}; }
