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

} // namespace

void setTextToken(QWidget* widget, AppColorToken token) {
    for (auto* child : widget->children())
        if (auto* follower = dynamic_cast<TextTokenFollower*>(child)) {
            follower->setToken(token);
            return;
        }
    auto* follower = new TextTokenFollower(widget, token);
    follower->apply();
}
