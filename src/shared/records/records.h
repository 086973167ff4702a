#pragma once
// Every record type of the data folder, and the list of its data files.

#include <array>

#include "BilancioStraordinario.h"
#include "Cassa.h"
#include "Condominio.h"
#include "ContoCorrente.h"
#include "Fondo.h"
#include "Fornitore.h"
#include "Gestione.h"
#include "Modulo.h"
#include "Movimento.h"
#include "MovimentoCassa.h"
#include "MovimentoConto.h"
#include "MovimentoFondo.h"
#include "NotaAgenda.h"
#include "Parametri.h"
#include "ParametriAcqua.h"
#include "Persona.h"
#include "Progressivo.h"
#include "RigaPreventivo.h"
#include "RipartizioneEdificio.h"
#include "Ritenuta.h"
#include "Scadenza.h"
#include "ScadenzaFornitore.h"
#include "Tabella.h"
#include "Unita.h"
#include "VoceSpesa.h"
#include "campi.h"
#include "costanti.h"

namespace records {

// Which part of the data folder a file belongs to: its name is the data folder,
// then the condominium code (3 digits) and the management code (2 digits) as
// the scope requires, then the base name.
enum class Ambito { Installazione, Condominio, Gestione };

struct VoceCatalogo {
    InfoFile info;
    Ambito ambito;
};

// The 25 data files, in the order of their catalogue.
inline constexpr std::array<VoceCatalogo, 25> catalogo{{
    {::Condominio::info, Ambito::Installazione},
    {::Parametri::info, Ambito::Installazione},
    {::ParametriAcqua::info, Ambito::Installazione},
    {::Modulo::info, Ambito::Installazione},
    {::NotaAgenda::info, Ambito::Installazione},
    {::Tabella::info, Ambito::Condominio},
    {::RipartizioneEdificio::info, Ambito::Condominio},
    {::VoceSpesa::info, Ambito::Condominio},
    {::Ritenuta::info, Ambito::Condominio},
    {::Gestione::info, Ambito::Gestione},
    {::Progressivo::info, Ambito::Gestione},
    {::Unita::info, Ambito::Gestione},
    {::Persona::info, Ambito::Gestione},
    {::Fornitore::info, Ambito::Gestione},
    {::ContoCorrente::info, Ambito::Gestione},
    {::Fondo::info, Ambito::Gestione},
    {::RigaPreventivo::info, Ambito::Gestione},
    {::BilancioStraordinario::info, Ambito::Gestione},
    {::Scadenza::info, Ambito::Gestione},
    {::Movimento::info, Ambito::Gestione},
    {::ScadenzaFornitore::info, Ambito::Gestione},
    {::MovimentoCassa::info, Ambito::Gestione},
    {::Cassa::info, Ambito::Gestione},
    {::MovimentoConto::info, Ambito::Gestione},
    {::MovimentoFondo::info, Ambito::Gestione},
}};

} // namespace records
