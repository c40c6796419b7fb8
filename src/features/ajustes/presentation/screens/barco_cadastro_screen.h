#pragma once

#include "features/ajustes/presentation/screens/foto_box.h"
#include "features/barcos/data/barco.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class AppButton;
class AppTextField;
class Preferences;
class ProviderContainer;
class QComboBox;
class QLabel;
class QVBoxLayout;
class Router;

// What the boat page closes with: the four texts trimmed, the status and the picked photo's path.
struct BarcoResultado {
    QString nome, tieRegistro, ano, comprimentoM;
    bool ativo = true;
    std::optional<QString> fotoPath;
};

// The page on which a boat is entered. The photo picked here is remembered in the preferences under
// "barco_foto_draft_" and the boat's id (or "new") until the boat and that photo reach the service.
class BarcoCadastroScreen final : public QWidget {
    Q_OBJECT
public:
    // The picker: the chosen image's path, or empty. Tests and platforms without a dialog replace it.
    using FotoPicker = std::function<QCoro::Task<QString>(QWidget*)>;
    static void setFotoPicker(FotoPicker picker);
    static FotoPicker fotoPicker();

    BarcoCadastroScreen(ProviderContainer& container, Router& router, std::optional<Barco> barco,
                        QWidget* parent = nullptr);

    static QString draftKey(const std::optional<Barco>& barco);
    // A draft path is used only when it is an existing regular image file of bounded size.
    static bool draftUtilizavel(const QString& path);
    static constexpr qint64 kDraftMaxBytes = 20 * 1024 * 1024;

    AppTextField* campo(const QString& nome) const;
    QComboBox* status() const { return m_status; }
    FotoBox* fotoBox() const { return m_foto; }
    AppButton* salvar() const { return m_salvar; }
    AppButton* cancelar() const { return m_cancelar; }
    std::optional<QString> fotoEscolhida() const { return m_fotoEscolhida; }
    // Runs the picker as a tap on the photo box does.
    void escolherFoto();

    // The save is out: the page stays, its buttons wait for the answer. A failure shows above them and
    // leaves every field as typed.
    void setOcupado(bool ocupado);
    bool ocupado() const { return m_ocupado; }
    void mostrarFalha(const QString& texto);
    QString falha() const;

Q_SIGNALS:
    void concluido(std::optional<BarcoResultado> resultado);

private:
    void montarCampos(QVBoxLayout* col);
    void montarFotoEStatus(QVBoxLayout* col);
    void montarAcoes(QVBoxLayout* col);
    void usarFoto(const QString& path);
    static QCoro::Task<> carregarFotoUrl(QPointer<BarcoCadastroScreen> self,
                                         std::shared_ptr<class HttpClient> http, QString url);
    static QCoro::Task<> pick(QPointer<BarcoCadastroScreen> self);

    std::optional<Barco> m_barco;
    std::shared_ptr<Preferences> m_prefs;
    QString m_draftKey;
    bool m_ativo = true;
    std::optional<QString> m_fotoEscolhida;
    QComboBox* m_status = nullptr;
    FotoBox* m_foto = nullptr;
    AppButton* m_salvar = nullptr;
    AppButton* m_cancelar = nullptr;
    QLabel* m_falha = nullptr;
    bool m_ocupado = false;
};
