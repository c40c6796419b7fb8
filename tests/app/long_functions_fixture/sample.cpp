// Each function here is 5 lines long unless its name says otherwise; the check lists those over 4.
#include <functional>

namespace {

class Local final {
public:
    Local() : m_f{[] { return 1; }} {}

    int inClassBody(int a) const {
        const char* brace = "}";
        a += '}';
        return a + static_cast<int>(brace[0]);
    }

private:
    std::function<int()> m_f;
    int m_n{0};
};

} // namespace

Widget::Widget(std::function<void()> f)
    : Base([] {
          return 0;
      }),
      m_items{1, 2} {
    use(f);
}

// Long on purpose: a reason given in the comment right above.
void withReason() {
    one();
    two();
    three();
}

void shortOne() {
    one();
}

template <class T>
T templated(T a) {
    a += 1;
    return a;
}

// Long on purpose: builds the parts
// top to bottom as they show.
void genericReason() {
    one();
    two();
    three();
}
