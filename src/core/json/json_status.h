#pragma once

#include <QLatin1String>
#include <QString>
#include <initializer_list>
#include <optional>
#include <span>

// One known status and the service's text for it.
template <typename E> struct ChaveStatus {
    E valor;
    const char* texto;
};

// A status as the service sends it: one of the known values of E, or a text outside them, kept as it came
// so it is written back and shown unchanged and is taken for none of the known ones. The texts of E are
// named once, by a `chavesStatus(E)` declared beside E and defined beside its record's reader.
template <typename E> class StatusDoServico {
public:
    StatusDoServico() = default;
    StatusDoServico(E valor) : m_valor(valor) {} // NOLINT: a known value is a status

    static StatusDoServico fromJson(const QString& texto) {
        for (const ChaveStatus<E>& c : chavesStatus(E{}))
            if (texto == QLatin1String(c.texto))
                return StatusDoServico(c.valor);
        StatusDoServico s;
        s.m_fora = texto;
        return s;
    }

    // The service's text: the known value's key, or the text outside them as it came.
    QString toJson() const {
        if (m_valor)
            for (const ChaveStatus<E>& c : chavesStatus(E{}))
                if (c.valor == *m_valor)
                    return QLatin1String(c.texto);
        return m_fora;
    }

    std::optional<E> valor() const { return m_valor; }
    // The text as it came when it is none of the known ones; empty for a known value.
    const QString& textoFora() const { return m_fora; }
    bool umDe(std::initializer_list<E> valores) const {
        for (E v : valores)
            if (m_valor == v)
                return true;
        return false;
    }

    friend bool operator==(const StatusDoServico& a, E b) { return a.m_valor == b; }
    friend bool operator==(const StatusDoServico& a, const StatusDoServico& b) = default;

private:
    std::optional<E> m_valor;
    QString m_fora; // the text when it is none of the known ones
};
