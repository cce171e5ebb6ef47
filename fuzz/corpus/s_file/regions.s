SDAT
VORTAN  
x
3
/
design
1
  3 2 2 1 1
0
PROPERTY
1
boussinesq 0 0 0.025 air
1 2
2
1 1 anisotropy fr4
0.3 0.3 5
1 1 398 cu
CXYZ
0
0 1 2 3
0
0 1 2
0
0 1 2
PARTS
1 1 1.0 air
2 2 0 board
1 3 1 2 1 1
/
3 3 0 chip
2 2 1 1 2 2
/
/
REGION
b
A_P-P
2 3
/
c
V_PRT
3
/
t
A_MDR
3 1 3 1 2 3 3
/
/
AENT_REGION
transfer2 0
25 10
t
b
/
adiabatic
@UNDEFINEDENTB
/
/
VENT_REGION
source 0
1 2
c
/
fixT
30
c
/
/
SOURCE_REGION
source_cv
5
1e3 20
c
/
/
GOGO
