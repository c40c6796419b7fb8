/*
 * Builds the quantity field by handing a text field its options, including a formatter that
 * filters edits before `onChanged` hears them.
 */
#include "features/viagens/presentation/quantidade_field.h"

#include "shared/utils/input_formatter_validator.h"
#include "shared/widgets/app_text_field.h"

namespace {

constexpr int kDigitosMax = 5;

// An edit that brings anything but digits keeps the previous text.
class SoDigitosFormatter final : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue& antes,
                                      const TextEditingValue& depois) const override {
        // One bad character rejects the whole edit: "12" turned into "123a" goes back to "12". The
        // 0x7F limit refuses non-ASCII digits, and an empty text passes, so the field can be
        // cleared.
        for (const QChar ch : depois.text)
            if (!ch.isDigit() || ch.unicode() > 0x7F)
                return antes;
        return depois;
    }
};

} // namespace

AppTextField* novoCampoQuantidade(std::function<void(const QString&)> onEdited) {
    AppTextFieldOptions o;
    o.keyboardType = TextInputType::number();
    o.formatters = {std::make_shared<SoDigitosFormatter>()};
    o.maxLength = kDigitosMax;
    o.textAlign = Qt::AlignHCenter;
    o.counterText = QString();
    o.onChanged = std::move(onEdited);
    auto* f = new AppTextField(QStringLiteral("Qtd"), o);
    f->setObjectName(QStringLiteral("qtd"));
    return f;
}
