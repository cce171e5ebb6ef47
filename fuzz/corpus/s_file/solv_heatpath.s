SDAT
VORTAN  
x
3
/
design
1
  3 2 2 1 1
0
Kestron
SOLV
5 15 100 0 1e-8
/
HEATPATH
atmosphere
35
/
GOGO
