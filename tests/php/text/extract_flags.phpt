--TEST--
text extraction: each flag and a clip of Begin, as the words they add and take away
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/text_support.inc';
$doc = text_doc(array(text_layout_page(), text_fonts_page()));
$te = new_textextractor();

function word_list($te, $page, $clip, $flags) {
    if ($clip === null && $flags === 0) textextractor_begin($te, $page);
    elseif ($flags === 0) textextractor_begin($te, $page, $clip);
    else textextractor_begin($te, $page, $clip, $flags);
    $out = array();
    foreach (text_words($te) as $w) $out[] = $w[0];
    return $out;
}

// Words added (+) and taken away (-), as multisets.
function difference($before, $after) {
    $out = array();
    $a = array_count_values($before);
    $b = array_count_values($after);
    foreach ($b as $w => $n) {
        $more = $n - (isset($a[$w]) ? $a[$w] : 0);
        if ($more > 0) $out[] = '+' . $w . ($more > 1 ? " x$more" : '');
    }
    foreach ($a as $w => $n) if ($n > (isset($b[$w]) ? $b[$w] : 0)) $out[] = '-' . $w;
    return $out ? implode(' ', $out) : '(the same)';
}

$cases = array(
    'e_no_ligature_exp' => array(2, null, TextExtractor_e_no_ligature_exp),
    'e_no_dup_remove' => array(1, null, TextExtractor_e_no_dup_remove),
    'e_punct_break' => array(1, null, TextExtractor_e_punct_break),
    'e_remove_hidden_text' => array(1, null, TextExtractor_e_remove_hidden_text),
    'e_no_invisible_text' => array(1, null, TextExtractor_e_no_invisible_text),
    'all five' => array(1, null, 31),
    'null clip, flags 0' => array(1, null, 0),
    'flags past 32 bits' => array(1, null, (1 << 32) | TextExtractor_e_no_invisible_text),
);
$base = array(1 => word_list($te, pdfdoc_getpage($doc, 1), null, 0), 2 => word_list($te, pdfdoc_getpage($doc, 2), null, 0));
foreach ($cases as $name => $c) {
    $words = word_list($te, pdfdoc_getpage($doc, $c[0]), $c[1], $c[2]);
    echo $name, ': ', difference($base[$c[0]], $words), "\n";
}
// A clip of Begin keeps the glyphs centred in it, whichever corners come first.
foreach (array(array(new_rect(60.0, 600.0, 250.0, 720.0), 0), array(new_rect(250.0, 720.0, 60.0, 600.0), 0),
               array(new_rect(60.0, 600.0, 250.0, 720.0), TextExtractor_e_punct_break),
               array(new_rect(74.0, 620.0, 100.0, 645.0), 0)) as $c)
    echo 'clip: ', implode(' ', word_list($te, pdfdoc_getpage($doc, 1), $c[0], $c[1])), "\n";
// Ligatures kept: the text holds U+FB01, U+FB02 and U+FB03 themselves.
textextractor_begin($te, pdfdoc_getpage($doc, 2), null, TextExtractor_e_no_ligature_exp);
preg_match('/^.*ne .*$/m', textextractor_getastext($te), $m);
echo bin2hex($m[0]), "\n";
// Kept copies of a doubled word stand where they were drawn.
textextractor_begin($te, pdfdoc_getpage($doc, 1), null, TextExtractor_e_no_dup_remove);
foreach (text_words($te) as $w) if ($w[0] == 'Doubled') printf("Doubled at %.1f %.1f\n", $w[1][0], $w[1][1]);
--EXPECT--
e_no_ligature_exp: +ﬁne +ﬂat +ﬃx -fine -flat -ffix
e_no_dup_remove: +Doubled
e_punct_break: +words +dehyphen +- x2 +ation +, x3 +pages +Up -dehyphen- -ation, -pages, -Up- -words,
e_remove_hidden_text: -Beyond -crop -Outside
e_no_invisible_text: -words -Invisible -clipping -only
all five: +dehyphen +- x2 +ation +, x3 +pages +Up +Doubled -Beyond -crop -dehyphen- -ation, -pages, -Up- -words, -Invisible -clipping -only -Outside
null clip, flags 0: (the same)
flags past 32 bits: -words -Invisible -clipping -only
clip: Left column one left column two A paragraph breaks its words with ation, across lines and pages, but Per case words, which keep their
clip: Left column one left column two A paragraph breaks its words with ation, across lines and pages, but Per case words, which keep their
clip: Left column one left column two A paragraph breaks its words with ation , across lines and pages , but Per case words , which keep their
clip: A par ation,
c385c3aa20efac816e6520efac82617420efac837820d790
Doubled at 72.0 527.4
Doubled at 72.3 527.6
