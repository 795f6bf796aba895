#pragma once

#include <QString>

#include <array>

// The three attached files of a card: path and description each, kept in the card's hidden
// labels lblFile01..03 and lblDesc01..03 and stored with the card.
struct AttachmentSlots {
    std::array<QString, 3> files;
    std::array<QString, 3> descriptions;
};
