#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The few glyphs the kit draws itself, as outline icons that scale to any size. Screens may pass any
// QIcon to the kit's pieces; monochrome icons are tinted with the piece's token colour.
enum class AppGlyph {
    Back,
    ArrowUp,
    ArrowDown,
    Inbox,
    Document,
    Download,
    Info,
    Search,
    Check,
    Close,
    Edit,
    Delete,
    Calendar,
    ChevronLeft,
    ChevronRight,
    ChevronDown,
    Sailboat,
    ChevronUp,
    Lock,
    Plus,
    CheckCircle,
    BarChart,
    GiftCard,
    Umbrella,
    Wrench,
    Boat, // a hull with its wheelhouse
    Wallet,
    Banknote,
    Person,
    Storefront,
    Truck,
    Fish,
    TrendingUp,
    ErrorCircle, // a circle with an exclamation mark
    Refresh,     // a circle turning clockwise, its arrowhead at the upper right
    Receipt,     // a slip torn along its foot, with its lines
};

QIcon appIcon(AppGlyph glyph);

// The icon's shape filled with one colour, at a logical size and device pixel ratio.
QPixmap tintedPixmap(const QIcon& icon, int logicalSize, const QColor& color, qreal dpr);
