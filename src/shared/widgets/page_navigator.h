#pragma once

#include <QString>
#include <memory>

// What the kit needs of the router: whether the current route can be popped, pop it, go to a path. The
// application registers its router once; tests register a fake.
class PageNavigator {
public:
    virtual ~PageNavigator() = default;
    virtual bool canPop() const = 0;
    virtual void pop() = 0;
    virtual void go(const QString& path) = 0;

    static void setDefault(std::shared_ptr<PageNavigator> navigator);
    static std::shared_ptr<PageNavigator> defaultNavigator();
};
