#include "common/ui/pickers.h"

#include "common/ui/criteriasearch.h"
#include "common/ui/launcher.h"
#include "common/ui/platform.h"

#include <QLabel>

#include <array>
#include <memory>

namespace {

std::array<Pickers::Maker, 2> makers = {};

Pickers::Maker& makerOf(Picker picker)
{
    return makers.at(static_cast<size_t>(picker));
}

}

void Pickers::install(Picker picker, Maker make)
{
    makerOf(picker) = make;
}

void Pickers::open(QWidget* owner, Picker picker, const char* tag)
{
    const Maker make = makerOf(picker);
    if (!make) {
        showNotAvailable(owner);
        return;
    }
    std::unique_ptr<CriteriaSearch> dialog(make(owner));
    dialog->lblMemory->setText(QString::fromLatin1(tag));
    Platform::backend().execDialog(dialog.get());
}
