#pragma once

#include <QWidget>

class Consumer;
class ProviderContainer;

// Above the home screen's cash card while the current answer recommends an update and the user has not
// dismissed it in this run; otherwise an empty box of no size.
class RecommendedUpdateBanner : public QWidget {
    Q_OBJECT
public:
    explicit RecommendedUpdateBanner(ProviderContainer& container, QWidget* parent = nullptr);

private:
    void render();

    Consumer* m_consumer = nullptr;
    QString m_storeUrl;
};
