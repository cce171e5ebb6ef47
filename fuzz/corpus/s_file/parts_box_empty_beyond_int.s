SDAT
VORTAN  
x
3
/
design
1
  3 2 2 1 10 1 2
0
0 1 2
PARTS
1 1 1.0 air
2 2 0 board
1 3 12  1 -003           2147483647 topDENTB
/
/
VENT_RESD*ION
source A5