#include "shared/widgets/text_token.h"

#include "design/tokens/theme_context.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/widget_style.h"

#include <QAbstractButton>
#include <QIcon>
#include <QWidget>

namespace {

// Holds the token a widget's text follows; one per widget.
class TextTokenFollower : public QObject {
public:
    TextTokenFollower(QWidget* widget, AppColorToken token)
        : QObject(widget), m_widget(widget), m_token(token) {
        new TokenContextWatcher(widget, [this] { apply(); });
    }
    void setToken(AppColorToken token) {
        m_token = token;
        apply();
    }
    void apply() { setTextColor(m_widget, (AppColorsCtx::col(m_widget).*m_token)()); }

private:
    QWidget* m_widget;
    AppColorToken m_token;
};

// Holds the recipe of a widget's style sheet; one per widget.
class FaceSheetFollower : public QObject {
public:
    FaceSheetFollower(QWidget* widget, FaceStyleSheet sheet)
        : QObject(widget), m_widget(widget), m_sheet(std::move(sheet)) {
        new TokenContextWatcher(widget, [this] { apply(); });
    }
    void setSheet(FaceStyleSheet sheet) {
        m_sheet = std::move(sheet);
        apply();
    }
    void apply() {
        // Setting the same sheet again would still polish the widget and all its children anew.
        const QString sheet = m_sheet(AppColorsCtx::col(m_widget));
        if (sheet == m_widget->styleSheet())
            return;
        // A sheet set on a widget never polished leaves the rules its children already read (measuring a
        // label reads them) in the style's cache, in the colours of the face before; polished first, the
        // new sheet polishes them again.
        m_widget->ensurePolished();
        m_widget->setStyleSheet(sheet);
    }

private:
    QWidget* m_widget;
    FaceStyleSheet m_sheet;
};

// Holds the icon and token a button's icon is tinted with; one per button.
class IconTokenFollower : public QObject {
public:
    IconTokenFollower(QAbstractButton* button, QIcon icon, int size, AppColorToken token)
        : QObject(button), m_button(button), m_icon(std::move(icon)), m_size(size), m_token(token) {
        new TokenContextWatcher(button, [this] { apply(); });
    }
    void set(QIcon icon, int size, AppColorToken token) {
        m_icon = std::move(icon);
        m_size = size;
        m_token = token;
        apply();
    }
    void apply() {
        const QColor color = (AppColorsCtx::col(m_button).*m_token)();
        m_button->setIcon(QIcon(tintedPixmap(m_icon, m_size, color, m_button->devicePixelRatioF())));
        m_button->setIconSize(QSize(m_size, m_size));
    }

private:
    QAbstractButton* m_button;
    QIcon m_icon;
    int m_size;
    AppColorToken m_token;
};

template <typename Follower> Follower* followerOf(QWidget* widget) {
    for (auto* child : widget->children())
        if (auto* follower = dynamic_cast<Follower*>(child))
            return follower;
    return nullptr;
}

} // namespace

void setTextToken(QWidget* widget, AppColorToken token) {
    if (auto* follower = followerOf<TextTokenFollower>(widget)) {
        follower->setToken(token);
        return;
    }
    auto* follower = new TextTokenFollower(widget, token);
    follower->apply();
}

void setFaceStyleSheet(QWidget* widget, FaceStyleSheet sheet) {
    if (auto* follower = followerOf<FaceSheetFollower>(widget)) {
        follower->setSheet(std::move(sheet));
        return;
    }
    auto* follower = new FaceSheetFollower(widget, std::move(sheet));
    follower->apply();
}

void setIconToken(QAbstractButton* button, const QIcon& icon, int logicalSize, AppColorToken token) {
    if (auto* follower = followerOf<IconTokenFollower>(button)) {
        follower->set(icon, logicalSize, token);
        return;
    }
    auto* follower = new IconTokenFollower(button, icon, logicalSize, token);
    follower->apply();
}
