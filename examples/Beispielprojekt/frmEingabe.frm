VERSION 5.00
Begin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} frmEingabe
   Caption         =   "Eingabe"
   ClientHeight    =   3015
   ClientLeft      =   120
   ClientTop       =   465
   ClientWidth     =   4560
   StartUpPosition =   1  'Fenstermitte
   Begin MSForms.CommandButton cmdOK
      Caption         =   "OK"
      Height          =   375
      Left            =   3240
      Top             =   2520
      Width           =   1215
   End
End
Attribute VB_Name = "frmEingabe"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit

Private Sub cmdOK_Click()
    ' ToDo: Eingaben prüfen, bevor das Formular schließt
    Unload Me
End Sub
