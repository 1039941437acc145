#include <QVariant>

#include "platform/PropertyList.h"
#include "support/FuzzTargets.h"

namespace FuzzTargets {

void propertyList(const QByteArray &bytes) {
    const auto root = PropertyList::fromXml(bytes);
    if (!root) return;
    // What was read must write and read back.
    const QByteArray again = PropertyList::toXml(*root);
    if (!PropertyList::fromXml(again)) __builtin_trap();
}

}  // namespace FuzzTargets
