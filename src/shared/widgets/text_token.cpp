#include "shared/widgets/text_token.h"

#include "design/tokens/theme_context.h"
#include "shared/widgets/widget_style.h"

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
        if (sheet != m_widget->styleSheet())
            m_widget->setStyleSheet(sheet);
    }

private:
    QWidget* m_widget;
    FaceStyleSheet m_sheet;
};

template <typename Follower>
Follower* followerOf(QWidget* widget) {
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
