#pragma once

// The closing table of the tag helps: what typing '/' after a '<' closes, read by the logic's test
// and typed whole through the text area by the widget's.
struct CloseCase
{
    const char *page; // the caret stands right behind the typed '<'
    const char *closes;
};

inline const CloseCase kClosingCases[] = {
    CloseCase{"<div><|", "div"},
    CloseCase{"<div><span>a</span><|", "div"},
    CloseCase{"<ul><li>a<|", "li"},
    CloseCase{"<ul><li>a<li>b</li><|", "ul"},
    CloseCase{"<p>a<br><img src=x><wbr/><|", "p"},
    CloseCase{"<div><p>a<hr><|", "div"},
    CloseCase{"<div><input type=text><meta charset=utf-8><|", "div"},
    CloseCase{"<|", ""},
    CloseCase{"text only <|", ""},
    CloseCase{"<div></div><|", ""},
    CloseCase{"<DIV Class=a><|", "DIV"},
    CloseCase{"<Section><p>x</P><|", "Section"},
    // Implied ends.
    CloseCase{"<p>one<p>two<|", "p"},
    CloseCase{"<div><p>one<div>two</div><|", "div"},
    CloseCase{"<dl><dt>a<dd>b<|", "dd"},
    CloseCase{"<dl><dt>a<dd>b<dt>c</dl><|", ""},
    CloseCase{"<table><tr><td>a<td>b<|", "td"},
    CloseCase{"<table><tr><td>a<tr><|", "tr"},
    CloseCase{"<table><tr><th>a</tr><|", "table"},
    CloseCase{"<select><option>a<option>b<|", "option"},
    CloseCase{"<div><p>a</div><|", ""},
    // Comments, values, raw text.
    CloseCase{"<b><!-- <i> --><|", "b"},
    CloseCase{"<b><!-- <|", ""},
    CloseCase{"<b><a title=\"<|", ""},
    CloseCase{"<b><a title=\"x>y\"><|", "a"},
    CloseCase{"<b><script>if (a <|", "script"},
    CloseCase{"<b><script>if (a < b) {}</script><|", "b"},
    CloseCase{"<style>p > a { }<|", "style"},
    CloseCase{"<textarea><p><|", "textarea"},
    CloseCase{"<title>A<|", "title"},
    CloseCase{"<b>a\r\n<i\r\nclass=x\r\n>c<|", "i"},
    CloseCase{"<!DOCTYPE html><html><|", "html"},
    CloseCase{"<b><span/><|", "b"},
    // As the HTML tokenizer reads them: more raw text elements, "<title/>" opens its text, and a
    // comment ends at "--!>".
    CloseCase{"<b><xmp><i><|", "xmp"},
    CloseCase{"<b><iframe><i><|", "iframe"},
    CloseCase{"<b><title/><i><|", "title"},
    CloseCase{"<b><!-- x --!><|", "b"},
    CloseCase{"<b><script><!-- document.write('<script></script>'); <|", "script"},
    // The element's own end already follows on the line: the help writes no second one.
    CloseCase{"<b><|</b>", ""},
    CloseCase{"<p>a <b>x<|</B> y</p>", ""},
    CloseCase{"<b>x<|\r\n</b>", "b"},
    CloseCase{"<div><b>x<|</bx>", "b"},
    // A stray end tag stops at a special element, as a browser's tree builder reads it.
    CloseCase{"<section><p><b><i>x</b></i><|", "p"},
};
