#pragma once

#include "common/core/recordlayout.h"

// The five record kinds of the archives. Each is one table; sizes are checked at compile time
// in layouts.cpp against the sizes the stored files have always had.
namespace Layouts {
const RecordLayout& cliente();    // TSchedaCliente, Clienti.pro, 3,372 bytes
const RecordLayout& articolo();   // TSchedaArticolo, Magazzino.pro, 4,874 bytes
const RecordLayout& vendita();    // TSchedaVendita, <yyyy>.ven, 1,517 bytes
const RecordLayout& dipendente(); // TSchedaDipendente, Dipendenti.pro, 4,043 bytes
const RecordLayout& scadenza();   // TSchedaScadenza, <yyyy>.sca, 1,368 bytes
}

#include <QString>

namespace ArchiveFiles {
inline constexpr auto clienti = "Clienti.pro";
inline constexpr auto magazzino = "Magazzino.pro";
inline constexpr auto dipendenti = "Dipendenti.pro";
// Full paths of the customer, warehouse and staff archives in the data folder.
QString clientiPath();
QString magazzinoPath();
QString dipendentiPath();
}
