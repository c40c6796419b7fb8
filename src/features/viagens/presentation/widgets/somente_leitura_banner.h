#pragma once

#include "design/tokens/app_colors.h"
#include "shared/widgets/app_icons.h"

#include <QFont>
#include <QWidget>

class QLabel;

// A trip screen's notice in place of its actions once it may only be looked at: an icon and a line on a
// rounded band.
class SomenteLeituraBanner : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString texto;
        AppGlyph icone = AppGlyph::Lock;
        int tamanhoIcone = 18;
        QFont::Weight peso = QFont::Normal;
        AppColorToken cor = &AppColorsOf::textSecondary; // the icon and the text
        AppColorToken fundo = &AppColorsOf::surfaceMuted;
        AppColorToken borda = &AppColorsOf::divider;
    };

    explicit SomenteLeituraBanner(Options options, QWidget* parent = nullptr);

    // "Conferência confirmada — somente visualização", in the success tones.
    static SomenteLeituraBanner* conferenciaConfirmada();
    // "Produção encerrada — somente visualização" with a lock, in the muted tones.
    static SomenteLeituraBanner* producaoEncerrada();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();
    Options m_options;
    QLabel* m_icone;
    QLabel* m_texto;
};
