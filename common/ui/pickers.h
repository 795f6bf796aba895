#pragma once

class CriteriaSearch;
class QWidget;

// The picker dialogs that a form of one archive opens in another archive (the statement filter
// opens the customer and the product picker). The shell installs each picker's maker when it
// creates the forms, so the opener never includes another archive; the pick itself reaches the
// opener through the caller tag it registered (common/ui/callertags.h).
enum class Picker { Customers, Products };

namespace Pickers {
using Maker = CriteriaSearch* (*)(QWidget* owner);
void install(Picker picker, Maker make);

// FreshDialog of the installed picker: made with `owner` as owner, its lblMemory set to `tag`,
// shown modally and freed. While none is installed, the not-available notice shows instead.
void open(QWidget* owner, Picker picker, const char* tag);
}
