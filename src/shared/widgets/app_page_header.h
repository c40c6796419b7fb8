#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QToolButton;
class PageNavigator;

// The desktop page header (56 high): a back button (tooltip "Voltar") and the title in large bold text.
// Below the wide breakpoint it is hidden and takes no space.
class AppPageHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    explicit AppPageHeader(QString title, std::optional<QString> fallbackRoute = std::nullopt,
                           std::function<void()> onBack = {}, QWidget* parent = nullptr);

    // The router to pop or go with; the registered default when none is set.
    void setNavigator(std::shared_ptr<PageNavigator> navigator) { m_navigator = std::move(navigator); }

    QString title() const;
    QToolButton* backButton() const { return m_back; }
    // The back action: the given callback; else pop when the route can; else go to the fallback route.
    void goBack();

private:
    void restyle();

    std::optional<QString> m_fallback;
    std::function<void()> m_onBack;
    std::shared_ptr<PageNavigator> m_navigator;
    QToolButton* m_back;
    QLabel* m_title;
};
