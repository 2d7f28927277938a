--TEST--
text extraction: XML for every combination of its flags is well-formed (xmllint) and says what the walk over lines and words says; escaping
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/text_support.inc';
$special = text_page();
text_show($special, 'F1', 12, array(1, 0, 0, 1, 72, 700), 'Tom & Jerry <say> "quote" \'apostrophe\'');
text_show($special, 'F6', 12, array(1, 0, 0, 1, 72, 680), "control\x01char");
$doc = text_doc(array(text_layout_page(), text_fonts_page(), $special));
$te = new_textextractor();
$dir = sys_get_temp_dir() . '/vlm-text-xml-' . getmypid();
@mkdir($dir);

function attributes($tag) {
    preg_match_all('/(\w+)="([^"]*)"/', $tag, $m, PREG_SET_ORDER);
    $out = array();
    foreach ($m as $a) $out[$a[1]] = $a[2];
    return $out;
}
function box_text($r) {
    return sprintf('%.2f %.2f %.2f %.2f', rect_getx1($r), rect_gety1($r), rect_getx2($r), rect_gety2($r));
}
function style_attributes($s) {
    $c = style_getcolor($s);
    return array('font' => style_getfontname($s), 'size' => sprintf('%.2f', style_getfontsize($s)),
        'weight' => (string)style_getweight($s), 'italic' => style_isitalic($s) ? 'true' : 'false',
        'serif' => style_isserif($s) ? 'true' : 'false', 'color' => sprintf('#%02x%02x%02x', $c[0], $c[1], $c[2]));
}
// Text as XML holds it: escaped, U+0001 as U+FFFD.
function xml_text($s) {
    return str_replace("\x01", "\xef\xbf\xbd", htmlspecialchars($s, ENT_COMPAT, 'UTF-8'));
}
// Whether the XML's flows, paragraphs, lines and words are those of the
// walk, attribute for attribute.
function same_as_walk($te, $xml, $flags) {
    preg_match_all('/<flow id="(\d+)"|<paragraph id="(\d+)"|<line( [^>]*)?>(.*?)<\/line>/', $xml, $items, PREG_SET_ORDER);
    $line = textextractor_getfirstline($te);
    $flow = $paragraph = -1;
    foreach ($items as $item) {
        if ($item[1] !== '') {
            $flow = (int)$item[1];
            continue;
        }
        if ($item[2] !== '') {
            $paragraph = (int)$item[2];
            continue;
        }
        $l = array($item[0], $item[3], $item[4]);
        if (!line_isvalid($line)) return 'more lines than the walk';
        if (line_getflowid($line) !== $flow || line_getparagraphid($line) !== $paragraph) return 'flow or paragraph';
        $a = attributes($l[1]);
        $want = array();
        if ($flags & 2) $want['bbox'] = box_text(line_getbbox($line));
        if ($flags & 4) $want += style_attributes(line_getstyle($line));
        foreach ($want as $k => $v) if (!isset($a[$k]) || html_entity_decode($a[$k], ENT_QUOTES, 'UTF-8') !== $v) return "line attribute $k";
        if (count($a) != count($want)) return 'line attributes';
        $texts = array();
        $words = array();
        for ($w = line_getfirstword($line); word_isvalid($w); $w = word_getnextword($w)) {
            $texts[] = xml_text(word_getstring($w));
            $words[] = $w;
        }
        if ($flags & 1) {
            preg_match_all('/<word( [^>]*)?>(.*?)<\/word>/', $l[2], $ws, PREG_SET_ORDER);
            if (count($ws) != count($words)) return 'words';
            foreach ($ws as $i => $x) {
                if ($x[2] !== $texts[$i]) return 'word text';
                $a = attributes($x[1]);
                $want = array();
                if ($flags & 2) $want['bbox'] = box_text(word_getbbox($words[$i]));
                if ($flags & 4) $want += style_attributes(word_getstyle($words[$i]));
                foreach ($want as $k => $v) if (!isset($a[$k]) || html_entity_decode($a[$k], ENT_QUOTES, 'UTF-8') !== $v) return "word attribute $k";
            }
        } elseif ($l[2] !== implode(' ', $texts)) {
            return 'line text';
        }
        $line = line_getnextline($line);
    }
    return line_isvalid($line) ? 'fewer lines than the walk' : 'yes';
}

for ($p = 1; $p <= 3; $p++) {
    textextractor_begin($te, pdfdoc_getpage($doc, $p));
    for ($flags = 0; $flags < 8; $flags++) {
        $xml = textextractor_getasxml($te, $flags);
        file_put_contents("$dir/page.xml", $xml);
        exec(text_tool('xmllint --noout ' . escapeshellarg("$dir/page.xml") . ' 2>&1'), $lint, $status);
        $flows = preg_match_all('/<flow id="(\d+)"/', $xml, $m);
        $paragraphs = preg_match_all('/<paragraph id="(\d+)"/', $xml, $m);
        printf("page %d flags %d: xmllint %d, %d flows, %d paragraphs, equal to the walk: %s\n", $p, $flags, $status,
            $flows, $paragraphs, same_as_walk($te, $xml, $flags));
    }
}
textextractor_begin($te, pdfdoc_getpage($doc, 3));
echo textextractor_getasxml($te, TextExtractor_e_words_as_elements);
echo textextractor_getasxml($te, TextExtractor_e_output_bbox | TextExtractor_e_output_style_info);
textextractor_begin($te, pdfdoc_getpage($doc, 2));
echo textextractor_getasxml($te);
// An empty page.
$empty = new_pdfdoc();
pdfdoc_pagepushback($empty, pdfdoc_pagecreate($empty));
textextractor_begin($te, pdfdoc_getpage($empty, 1));
var_dump(textextractor_getasxml($te, 7), textextractor_getastext($te), textextractor_getwordcount($te), textextractor_getnumlines($te));
unlink("$dir/page.xml");
rmdir($dir);
--EXPECT--
page 1 flags 0: xmllint 0, 9 flows, 12 paragraphs, equal to the walk: yes
page 1 flags 1: xmllint 0, 9 flows, 12 paragraphs, equal to the walk: yes
page 1 flags 2: xmllint 0, 9 flows, 12 paragraphs, equal to the walk: yes
page 1 flags 3: xmllint 0, 9 flows, 12 paragraphs, equal to the walk: yes
page 1 flags 4: xmllint 0, 9 flows, 12 paragraphs, equal to the walk: yes
page 1 flags 5: xmllint 0, 9 flows, 12 paragraphs, equal to the walk: yes
page 1 flags 6: xmllint 0, 9 flows, 12 paragraphs, equal to the walk: yes
page 1 flags 7: xmllint 0, 9 flows, 12 paragraphs, equal to the walk: yes
page 2 flags 0: xmllint 0, 1 flows, 8 paragraphs, equal to the walk: yes
page 2 flags 1: xmllint 0, 1 flows, 8 paragraphs, equal to the walk: yes
page 2 flags 2: xmllint 0, 1 flows, 8 paragraphs, equal to the walk: yes
page 2 flags 3: xmllint 0, 1 flows, 8 paragraphs, equal to the walk: yes
page 2 flags 4: xmllint 0, 1 flows, 8 paragraphs, equal to the walk: yes
page 2 flags 5: xmllint 0, 1 flows, 8 paragraphs, equal to the walk: yes
page 2 flags 6: xmllint 0, 1 flows, 8 paragraphs, equal to the walk: yes
page 2 flags 7: xmllint 0, 1 flows, 8 paragraphs, equal to the walk: yes
page 3 flags 0: xmllint 0, 1 flows, 1 paragraphs, equal to the walk: yes
page 3 flags 1: xmllint 0, 1 flows, 1 paragraphs, equal to the walk: yes
page 3 flags 2: xmllint 0, 1 flows, 1 paragraphs, equal to the walk: yes
page 3 flags 3: xmllint 0, 1 flows, 1 paragraphs, equal to the walk: yes
page 3 flags 4: xmllint 0, 1 flows, 1 paragraphs, equal to the walk: yes
page 3 flags 5: xmllint 0, 1 flows, 1 paragraphs, equal to the walk: yes
page 3 flags 6: xmllint 0, 1 flows, 1 paragraphs, equal to the walk: yes
page 3 flags 7: xmllint 0, 1 flows, 1 paragraphs, equal to the walk: yes
<page number="3">
<flow id="0">
<paragraph id="0">
<line><word>Tom</word><word>&amp;</word><word>Jerry</word><word>&lt;say&gt;</word><word>&quot;quote&quot;</word><word>'apostrophe'</word></line>
<line><word>control�char</word></line>
</paragraph>
</flow>
</page>
<page number="3">
<flow id="0" bbox="72.00 677.17 283.20 708.75">
<paragraph id="0" bbox="72.00 677.17 283.20 708.75">
<line bbox="72.00 697.38 283.20 708.75" font="Helvetica" size="12.00" weight="400" italic="false" serif="false" color="#000000">Tom &amp; Jerry &lt;say&gt; &quot;quote&quot; 'apostrophe'</line>
<line bbox="72.00 677.17 147.56 691.14" font="DejaVuSans" size="12.00" weight="400" italic="false" serif="false" color="#000000">control�char</line>
</paragraph>
</flow>
</page>
<page number="2">
<flow id="0">
<paragraph id="0">
<line>Helvetica regular ten</line>
</paragraph>
<paragraph id="1">
<line>Times bold serif</line>
</paragraph>
<paragraph id="2">
<line>Oblique outlined</line>
</paragraph>
<paragraph id="3">
<line>Type3 Type</line>
</paragraph>
<paragraph id="4">
<line>Åê fine flat ffix א</line>
</paragraph>
<paragraph id="5">
<line>םלוע םולש</line>
</paragraph>
<paragraph id="6">
<line>Soft­</line>
<line>ware dash‐</line>
<line>joined</line>
</paragraph>
<paragraph id="7">
<line>Scaled twice</line>
</paragraph>
</flow>
</page>
string(26) "<page number="1">
</page>
"
string(0) ""
int(0)
int(0)
