Attribute VB_Name = "Modul_Allgemein"
Option Explicit
' ToDo: Konstanten in eine eigene Tabelle auslagern
Private Const MWST As Double = 0.19

Public Function Brutto(ByVal dblNetto As Double) As Double
Attribute Brutto.VB_Description = "Rechnet den Bruttobetrag aus."
    ' Rundung prüfen ToDo: kaufmännisch runden
    Brutto = dblNetto * (1 + MWST)
End Function

Public Sub Begruessen(ByVal strName As String)
    MsgBox "ToDo: das ist kein Kommentar, sondern Text"
    Dim ToDoListe As Long   ' der Bezeichner ist kein Treffer
    ToDoListe = 1
Rem ToDo: Begrüßung übersetzen
    Debug.Print strName: Rem ToDo: Ausgabe ins Protokoll statt Direktfenster
    ' Hinweis "ToDo: steht in Anführungszeichen" zählt nicht
End Sub

Public Sub LangeZeile()
    Dim s As String
    s = "a" & _
        "b" ' ToDo: Verkettung vereinfachen
    ' Notiz, die weitergeht _
      ToDo: Fortsetzung der Notiz
    ' todo: klein geschrieben, nur ohne Groß-/Kleinschreibung gefunden
End Sub
