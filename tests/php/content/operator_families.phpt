--TEST--
content reading: a page of every operator family gives the expected kinds, CTMs and data
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/content_support.inc';
$resources = '/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> ' .
    '/XObject << /Im1 5 0 R /Fm1 6 0 R >> /Shading << /Sh1 7 0 R >> /ExtGState << /G << /LW 3 >> >>';
$more = array(
    5 => array('<< /Type /XObject /Subtype /Image /Width 3 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 4 >>', "\x12\x30\x45\x60"),
    6 => array('<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Matrix [1 0 0 1 7 7] >>', '0 0 m 1 1 l S'),
    7 => '<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] /Function << /FunctionType 2 /Domain [0 1] /N 1 >> >>',
);
$content = "q 2 0 0 2 10 20 cm\n" .
    "0 0 m 10 0 l 10 10 5 5 0 10 c h f\n" .
    "1 1 m 2 2 3 3 v 4 4 5 5 y S\n" .
    "0 0 4 4 re W n\n" .
    "/G gs 1 0 0 RG 0.5 g\n" .
    "BT /F1 10 Tf 5 6 Td (AB) Tj [(C) -500 (D)] TJ 12 TL T* (E) ' ET\n" .
    "Q /Im1 Do /Fm1 Do /Sh1 sh\n" .
    "BI /W 2 /H 2 /CS /RGB /BPC 8 ID abcdefghijkl EI\n" .
    "/Artifact BMC /Span << /MCID 5 >> BDC /Pt MP EMC EMC\n";
$doc = content_doc($content, $resources, $more);
$reader = new_elementreader();
elementreader_begin($reader, pdfdoc_getpage($doc, 1));
foreach (content_read_all($reader, true) as $line) echo $line, "\n";
var_dump(elementreader_next($reader), elementreader_current($reader));
elementreader_end($reader);
--EXPECT--
10 [1 0 0 1 0 0]
1 [2 0 0 2 10 20] ops 1,2,3,6 pts 0,0,10,0,10,10,5,5,0,10 F
1 [2 0 0 2 10 20] ops 1,3,3 pts 1,1,1,1,2,2,3,3,4,4,5,5,5,5 S
1 [2 0 0 2 10 20] ops 5 pts 0,0,4,4 W
2 [2 0 0 2 10 20]
4 [2 0 0 2 10 20] offset 5,6
3 [2 0 0 2 10 20] "AB" tm [1 0 0 1 5 6] adj 0 len 13.34
3 [2 0 0 2 10 20] "C" tm [1 0 0 1 18.34 6] adj 0 len 7.22
3 [2 0 0 2 10 20] "D" tm [1 0 0 1 25.56 6] adj -500 len 7.22
4 [2 0 0 2 10 20] offset 0,-12
4 [2 0 0 2 10 20] offset 0,-12
3 [2 0 0 2 10 20] "E" tm [1 0 0 1 5 -18] adj 0 len 6.67
5 [2 0 0 2 10 20]
11 [1 0 0 1 0 0]
6 [1 0 0 1 0 0] 3x2 bpc 4 comps 1 size 4
9 [1 0 0 1 0 0]
  1 [1 0 0 1 7 7] ops 1,2 pts 0,0,1,1 S
8 [1 0 0 1 0 0]
7 [1 0 0 1 0 0] 2x2 bpc 8 comps 3 size 12
12 [1 0 0 1 0 0] /Artifact mcid -1
12 [1 0 0 1 0 0] /Span mcid 5
14 [1 0 0 1 0 0] /Pt mcid 5
13 [1 0 0 1 0 0]
13 [1 0 0 1 0 0]
NULL
NULL
