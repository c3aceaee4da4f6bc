#!/usr/bin/python3
"""Asks an X window to close, as its close button does: WM_DELETE_WINDOW through WM_PROTOCOLS.
Usage: cierra_ventana.py WINDOW_ID"""
import sys

from Xlib import X, display
from Xlib.protocol import event

pantalla = display.Display()
ventana = pantalla.create_resource_object("window", int(sys.argv[1]))
protocolos = pantalla.intern_atom("WM_PROTOCOLS")
borrar = pantalla.intern_atom("WM_DELETE_WINDOW")
mensaje = event.ClientMessage(window=ventana, client_type=protocolos, data=(32, [borrar, X.CurrentTime, 0, 0, 0]))
ventana.send_event(mensaje, event_mask=X.NoEventMask)
pantalla.flush()
